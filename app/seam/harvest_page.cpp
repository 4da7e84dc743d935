#include "app/seam/harvest_page.h"

#include "app/harvest/page_harvest.h"
#include "app/seam/append_addresses.h"

namespace vantrel {

void HarvestPage(WindowServices& services) {
  // The harvest hands the page's body to the decoding and its text to the search instead of
  // copying them (no second copy of the page), and releases both before it returns.
  const PageHarvest harvest = HarvestUrl(services.ReadControlText(Control::kUrlBox));
  AppendHarvest(harvest, services);
}

}  // namespace vantrel
