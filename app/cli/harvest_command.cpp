#include "app/cli/harvest_command.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/cli/harvest_console.h"
#include "app/cli/harvest_input.h"
#include "app/cli/harvest_output.h"
#include "app/cli/harvest_progress.h"
#include "app/cli/harvest_proxies.h"
#include "app/cli/harvest_reasons.h"
#include "app/cli/harvest_words.h"
#include "app/harvest/page_harvest.h"
#include "text/text_ops.h"

namespace vantrel {
namespace {

// One input's run: how it is named in messages and lines, and where they go.
struct InputRun {
  const HarvestCommand& command;
  const std::string& argument;
  HarvestOutput& output;
  std::string label;   // "page.html: " before each message about the input, or empty
  std::string prefix;  // "page.html:" before each output line, or empty
};

// Prints "vantrel-harvest: <line>" on standard error, for a line that names its input itself.
void SayNamed(const InputRun& run, const std::string& line) {
  run.output.Say(std::string(kHarvestProgram) + ": " + line + "\n");
}

// The same with the input's label before the line.
void Say(const InputRun& run, const std::string& line) { SayNamed(run, run.label + line); }

std::string Addresses(int count) {
  return TrCount("%s address", "%s addresses", static_cast<std::uint64_t>(count));
}

std::string Bytes(std::size_t count) { return Format(Tr("%s bytes"), std::to_string(count)); }

std::string StatusLine(const FetchOutcome& outcome) {
  if (outcome.httpStatus == 0) return Tr("no response");
  std::string line = "HTTP " + std::to_string(outcome.httpStatus);
  if (!outcome.reason.empty()) line += " " + outcome.reason;
  return line;
}

// The outcome in one line: what was read (the final URL and status, or the file), bytes,
// encoding and its source, addresses, time.
std::string OutcomeLine(const InputRun& run, const Input& input, const PageHarvest& page,
                        int addresses, double seconds) {
  const FetchOutcome& outcome = page.outcome;
  std::string line;
  if (input.kind() == Input::Kind::kUrl) {
    line =
        (outcome.finalUrl.empty() ? run.argument : outcome.finalUrl) + ": " + StatusLine(outcome);
  } else {
    line = run.argument + ": " +
           (input.kind() == Input::Kind::kFile ? Tr("file") : Tr("standard input"));
  }
  line += ", " + Bytes(page.bodyBytes);
  if (page.cut || outcome.cutByTime || StalledInBody(outcome)) {
    line += std::string(" ") + Tr("(cut)");
  }
  if (page.charset.encoding != nullptr) {  // none for a file that could not be read
    const std::string source =
        page.encodingGiven ? "--encoding" : std::string(CharsetSourceName(page.charset.source));
    line += ", " + Format(Tr("charset %s (%s)"), page.charset.encoding->name, source);
    line += ", " + Format(Tr("searched through %s"), PageRoadName(page.road));
  }
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", seconds);
  return line + ", " + Addresses(addresses) + ", " + Format(Tr("%s s"), time);
}

// Prints each address after the input's prefix, or only counts it (-c); with -u, an address that
// equals one taken before, ASCII letters compared without case, is left out. Returns the number
// taken.
int TakeAddresses(const InputRun& run, const FoundMatches& addresses) {
  const HarvestCommand& command = run.command;
  std::unordered_set<std::string> seen;  // with -u: the addresses taken, lower-cased
  int taken = 0;
  for (const std::string_view address : addresses) {
    // ToLowerCase steps over double-byte characters, whose second byte may look like a letter.
    if (command.unique && !seen.insert(std::string(View(ToLowerCase(address)))).second) {
      continue;
    }
    ++taken;
    if (!command.count) run.output.PrintAddress(run.prefix, address);
  }
  return taken;
}

// Lists the addresses of a page that arrived (or their number) and says what the user should
// know about it; returns the number of addresses taken.
int ListAddresses(const InputRun& run, const PageHarvest& page) {
  const FetchOutcome& outcome = page.outcome;
  const std::string bytes = std::to_string(page.bodyBytes);
  if (StalledInBody(outcome)) {
    Say(run, Format(Tr("%s; the page was cut at %s bytes, addresses after that are not listed"),
                    FetchFailureText(outcome), bytes));
  }
  if (page.cut) {
    Say(run, Format(Tr("the page was cut at %s bytes (--max-bytes); addresses after that are not "
                       "listed"),
                    bytes));
  }
  if (outcome.cutByTime) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", outcome.seconds);
    Say(run, Format(Tr("the page was cut by time after %s s (--max-time), at %s bytes; addresses "
                       "after that are not listed"),
                    time, bytes));
  }
  const HarvestCommand& command = run.command;
  const int taken = TakeAddresses(run, page.addresses);
  if (command.count) run.output.Print(run.prefix + std::to_string(taken) + "\n");
  if (outcome.httpStatus >= 400) {
    // The status says more than the search's message would.
    Say(run, Format(Tr("%s, %s on the page"), StatusLine(outcome), Addresses(taken)));
  } else if (!command.count && !page.addresses.ok()) {
    run.output.Say(run.label + Tr("the search pattern could not be created") + "\n");
  } else if (!command.count && page.addresses.empty()) {
    run.output.Say(run.label + Tr("no e-mail address was found on the page") + "\n");
  }
  return taken;
}

// The harvest of an input that is not fetched; nothing (having said why) when it cannot be read.
std::optional<PageHarvest> HarvestSaved(const InputRun& run, const Input& input, std::FILE* in) {
  if (!input.ok()) {
    SayNamed(run, run.argument + ": " + input.error());
    return std::nullopt;
  }
  SavedBytes saved = ReadSavedPage(input, run.command.page.maxBodyBytes, in);
  if (!saved.ok()) {
    SayNamed(run, run.argument + ": " + saved.error());
    return std::nullopt;
  }
  const bool cut = saved.cut();
  return HarvestSavedPage(saved.TakeBytes(), cut, run.command.page);
}

// Says why a fetch gave no page. An address that could not be read is quoted as it was given.
void SayFetchFailure(const InputRun& run, const FetchOutcome& outcome) {
  if (outcome.error == FetchError::kBadUrl && outcome.finalUrl.empty()) {
    SayNamed(run, run.argument + ": " + outcome.errorText);
  } else {
    Say(run, FetchFailureText(outcome));
  }
}

// Fetches and harvests the input's address, with the progress line when the command shows one.
PageHarvest HarvestAddress(const InputRun& run, std::FILE* err) {
  PageOptions options = run.command.page;
  // The argument as given: an international name keeps every character.
  options.urlInUtf8 = true;
  const Text url = MakeText(run.argument);
  if (!run.command.progress) return HarvestUrl(url, options);
  ProgressLine line(err);
  options.progress = [&line](const FetchProgress& progress) { line.Show(progress); };
  PageHarvest page = HarvestUrl(url, options);
  line.Clear();
  return page;
}

// What one input gave: the addresses taken, and whether anything failed on the way.
struct InputResult {
  int addresses = 0;
  bool failed = false;
};

// Harvests one input.
InputResult HarvestInput(const InputRun& run, std::FILE* in, std::FILE* err) {
  const auto start = std::chrono::steady_clock::now();
  const Input input = ClassifyInput(run.argument);
  PageHarvest page;  // stays empty for a saved page that cannot be read
  bool arrived = false;
  bool failed = false;
  if (input.kind() == Input::Kind::kUrl) {
    page = HarvestAddress(run, err);
    // A page cut by a stall is harvested as far as it arrived, and still counts as failed.
    arrived = page.outcome.ok() || StalledInBody(page.outcome);
    failed = !page.outcome.ok();
    if (!arrived) SayFetchFailure(run, page.outcome);
  } else if (std::optional<PageHarvest> saved = HarvestSaved(run, input, in)) {
    page = std::move(*saved);
    arrived = true;
  } else {
    failed = true;
  }
  const int addresses = arrived ? ListAddresses(run, page) : 0;
  if (run.command.verbose) {
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    SayNamed(run, OutcomeLine(run, input, page, addresses, seconds.count()));
  }
  return {addresses, failed};
}

}  // namespace

int RunHarvestCommand(const HarvestCommand& given, std::FILE* out, std::FILE* err, std::FILE* in) {
  HarvestCommand command = given;
  command.page.proxies = CommandLineProxies(given.proxy, given.noProxy,
                                            [](const char* name) { return std::getenv(name); });
  HarvestOutput output(out, err);
  const bool named = command.NamesInputs();
  const bool labelled = named || command.inputs.size() > 1;
  bool found = false;
  bool failed = false;
  for (const std::string& argument : command.inputs) {
    const InputRun run{command, argument, output, labelled ? argument + ": " : "",
                       named ? argument + ":" : ""};
    const InputResult result = HarvestInput(run, in, err);
    found = found || result.addresses > 0;
    failed = failed || result.failed;
    // Output that cannot be written ends the run: the inputs left would be fetched for nothing.
    if (output.failed()) break;
  }
  if (!output.Flush()) {
    output.Say(std::string(kHarvestProgram) + ": " +
               Format(Tr("write error: %s"), output.WriteError()) + "\n");
    return kExitTrouble;
  }
  if (failed) return kExitTrouble;
  return found ? kExitFound : kExitNotFound;
}

int PrintAnswer(std::string_view text, std::FILE* out, std::FILE* err) {
  errno = 0;
  bool written = WriteText(out, text);
  int error = errno;
  if (written && std::fflush(out) != 0) {
    written = false;
    error = errno;
  }
  if (written) return kExitFound;
  const std::string reason = std::generic_category().message(error != 0 ? error : EIO);
  WriteText(err,
            std::string(kHarvestProgram) + ": " + Format(Tr("write error: %s"), reason) + "\n");
  return kExitTrouble;
}

}  // namespace vantrel
