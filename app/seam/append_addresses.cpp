/*
 * Turns a search's or a harvest's outcome into result-box lines or a single error box, working
 * only through WindowServices, so any front end can run it.
 */
#include "app/seam/append_addresses.h"

#include <optional>

#include "app/harvest/page_harvest.h"
#include "app/seam/harvest_failure.h"
#include "app/seam/window_texts.h"

namespace vantrel {

int AppendAddresses(const FoundMatches& found, WindowServices& services) {
  if (!found.ok() || found.empty()) {
    const WindowText why = found.ok() ? WindowText::kNoMatch : WindowText::kPatternFailed;
    services.ShowMessage(services.Words(why), kMbOk | kMbIconError);  // 16
    return 0;
  }
  Text line;  // one buffer for every line, so that a line costs no allocation of its own
  for (const std::string_view address : found) {
    line.assign(address);
    line.append("\r\n");
    services.AppendControlText(Control::kResultBox, line);
  }
  return static_cast<int>(found.size());
}

int AppendHarvest(const PageHarvest& harvest, WindowServices& services) {
  if (harvest.addresses.ok()) {
    // Only a search that could run is checked for a fetch failure, so a failed pattern is reported
    // by AppendAddresses even when the fetch failed too.
    if (const std::optional<HarvestFailure> failure = FailureOf(harvest)) {
      services.ShowMessage(services.FailureMessage(*failure), kMbOk | kMbIconError);
      return 0;
    }
  }
  return AppendAddresses(harvest.addresses, services);
}

}  // namespace vantrel
