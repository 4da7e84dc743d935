#include "app/cli/harvest_command.h"

#include <chrono>
#include <string>
#include <utility>

#include "app/cli/harvest_input.h"
#include "app/cli/input_services.h"
#include "app/cli/print_services.h"
#include "app/harvest/extract_emails.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

// One input's run: how it is named in messages and lines, and where they go.
struct InputRun {
  const HarvestCommand& command;
  const std::string& argument;
  PrintServices& printer;
  std::string label;   // "page.html: " before each message about the input, or empty
  std::string prefix;  // "page.html:" before each output line, or empty
};

// Prints "vantrel-harvest: <line>" on standard error, for a line that names its input itself.
void SayNamed(const InputRun& run, const std::string& line) {
  run.printer.Say(std::string(kHarvestProgram) + ": " + line + "\n");
}

// The same with the input's label before the line.
void Say(const InputRun& run, const std::string& line) { SayNamed(run, run.label + line); }

std::string Addresses(int count) {
  return std::to_string(count) + (count == 1 ? " address" : " addresses");
}

std::string StatusLine(const FetchOutcome& outcome) {
  if (outcome.httpStatus == 0) return "no response";
  std::string line = "HTTP " + std::to_string(outcome.httpStatus);
  if (!outcome.reason.empty()) line += " " + outcome.reason;
  return line;
}

// The outcome in one line: what was read (the final URL and status, or the file), bytes,
// encoding and its source, addresses, time.
std::string OutcomeLine(const InputRun& run, const Input& input, const FetchedPage& page,
                        int addresses, double seconds) {
  const FetchOutcome& outcome = page.outcome;
  std::string line;
  if (input.kind == Input::Kind::kUrl) {
    line =
        (outcome.finalUrl.empty() ? run.argument : outcome.finalUrl) + ": " + StatusLine(outcome);
  } else {
    line = run.argument + (input.kind == Input::Kind::kFile ? ": file" : ": standard input");
  }
  line += ", " + std::to_string(page.bodyBytes) + " bytes";
  if (outcome.cut || outcome.cutByTime) line += " (cut)";
  if (page.charset.encoding != nullptr) {  // none for a file that could not be read
    const std::string source =
        page.encodingGiven ? "--encoding" : std::string(CharsetSourceName(page.charset.source));
    line += ", charset " + std::string(page.charset.encoding->name) + " (" + source + ")";
  }
  char time[32];
  std::snprintf(time, sizeof time, ", %.3f s", seconds);
  return line + ", " + Addresses(addresses) + time;
}

// Lists the addresses of a page that arrived (or their number) and says what the user should
// know about it; returns the number of addresses taken.
int ListAddresses(const InputRun& run, FetchedPage& page) {
  const FetchOutcome& outcome = page.outcome;
  const std::string bytes = std::to_string(page.bodyBytes) + " bytes";
  if (outcome.cut) {
    Say(run,
        "the page was cut at " + bytes + " (--max-bytes); addresses after that are not listed");
  }
  if (outcome.cutByTime) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f s", outcome.seconds);
    Say(run, "the page was cut by time after " + std::string(time) + " (--max-time), at " + bytes +
                 "; addresses after that are not listed");
  }
  const HarvestCommand& command = run.command;
  InputServices services(run.printer, run.prefix, command.unique, command.count);
  // The text is handed over (no second copy of the page); only the outcome is used below.
  ExtractEmails(std::move(page.text), services);
  if (command.count) run.printer.Print(run.prefix + std::to_string(services.taken()) + "\n");
  if (outcome.httpStatus >= 400) {
    Say(run, StatusLine(outcome) + ", " + Addresses(services.taken()) + " on the page");
  } else if (!command.count) {
    for (const std::string& message : services.held()) run.printer.Say(run.label + message + "\n");
  }
  return services.taken();
}

// The page of an input that is not fetched; false (having said why) when it cannot be read.
bool ReadPage(const InputRun& run, const Input& input, std::FILE* in, FetchedPage& page) {
  if (!input.problem.empty()) {
    SayNamed(run, run.argument + ": " + input.problem);
    return false;
  }
  SavedBytes saved = ReadSavedPage(input, run.command.page.maxBodyBytes, in);
  if (!saved.problem.empty()) {
    SayNamed(run, run.argument + ": " + saved.problem);
    return false;
  }
  page = DecodeSavedPage(std::move(saved.bytes), run.command.page);
  page.outcome.cut = saved.cut;
  return true;
}

// Harvests one input; returns the number of addresses taken.
int HarvestInput(const InputRun& run, std::FILE* in) {
  const auto start = std::chrono::steady_clock::now();
  const Input input = ClassifyInput(run.argument);
  FetchedPage page;
  bool arrived = false;
  if (input.kind == Input::Kind::kUrl) {
    page = FetchPage(GbkFromUtf8(run.argument), run.command.page);
    arrived = page.outcome.ok();
    if (!arrived) Say(run, DescribeFailure(page.outcome));
  } else {
    arrived = ReadPage(run, input, in, page);
  }
  const int addresses = arrived ? ListAddresses(run, page) : 0;
  if (run.command.verbose) {
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    SayNamed(run, OutcomeLine(run, input, page, addresses, seconds.count()));
  }
  return addresses;
}

}  // namespace

int RunHarvestCommand(const HarvestCommand& command, std::FILE* out, std::FILE* err,
                      std::FILE* in) {
  PrintServices printer(Text(), out, err);
  const bool named = command.NamesInputs();
  const bool labelled = named || command.inputs.size() > 1;
  bool found = false;
  for (const std::string& argument : command.inputs) {
    const InputRun run{command, argument, printer, labelled ? argument + ": " : "",
                       named ? argument + ":" : ""};
    if (HarvestInput(run, in) > 0) found = true;
  }
  if (!printer.Flush()) {
    printer.Say(std::string(kHarvestProgram) + ": cannot write the addresses\n");
    return kExitNotFound;
  }
  return found ? kExitFound : kExitNotFound;
}

}  // namespace vantrel
