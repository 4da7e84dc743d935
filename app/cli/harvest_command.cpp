#include "app/cli/harvest_command.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "app/cli/print_services.h"
#include "app/harvest/extract_emails.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

// Prints "vantrel-harvest: <line>" on `err`.
void Say(std::FILE* err, const std::string& line) {
  std::fprintf(err, "%s: %s\n", kHarvestProgram, line.c_str());
  std::fflush(err);
}

// Passes everything to the printing services but holds the messages back, so that the command
// can put the reason it knows in their place.
class HeldMessages final : public WindowServices {
 public:
  explicit HeldMessages(PrintServices& inner) : inner_(inner) {}
  Text ReadControlText(Control control) override { return inner_.ReadControlText(control); }
  void WriteControlText(Control control, const Text& text) override {
    inner_.WriteControlText(control, text);
  }
  void AppendControlText(Control control, const Text& text) override {
    inner_.AppendControlText(control, text);
  }
  int ShowMessage(const Text& message, int style, const std::optional<Text>& title) override {
    held_.push_back({message, style, title});
    return 1;
  }
  void ShowHeld() {
    for (const Held& held : held_) inner_.ShowMessage(held.message, held.style, held.title);
  }

 private:
  struct Held {
    Text message;
    int style;
    std::optional<Text> title;
  };
  PrintServices& inner_;
  std::vector<Held> held_;
};

std::string StatusLine(const FetchOutcome& outcome) {
  if (outcome.httpStatus == 0) return "no response";
  std::string line = "HTTP " + std::to_string(outcome.httpStatus);
  if (!outcome.reason.empty()) line += " " + outcome.reason;
  return line;
}

// The outcome in one line: final URL, status, bytes, encoding and its source, addresses, time.
std::string OutcomeLine(const HarvestCommand& command, const FetchedPage& page, int addresses,
                        double seconds) {
  const FetchOutcome& outcome = page.outcome;
  std::string line = outcome.finalUrl.empty() ? command.url : outcome.finalUrl;
  line += ": " + StatusLine(outcome) + ", " + std::to_string(page.bodyBytes) + " bytes";
  if (outcome.cut) line += " (cut)";
  line += ", charset " + std::string(page.charset.encoding->name) + " (" +
          std::string(CharsetSourceName(page.charset.source)) + ")";
  line += ", " + std::to_string(addresses) + (addresses == 1 ? " address" : " addresses");
  char time[32];
  std::snprintf(time, sizeof time, ", %.3f s", seconds);
  return line + time;
}

}  // namespace

int RunHarvestCommand(const HarvestCommand& command, std::FILE* out, std::FILE* err) {
  const auto start = std::chrono::steady_clock::now();
  const Text url = GbkFromUtf8(command.url);
  FetchedPage page = FetchPage(url, command.maxBodyBytes);
  int addresses = 0;
  bool written = true;
  if (!page.outcome.ok()) {
    Say(err, DescribeFailure(page.outcome));
  } else {
    if (page.outcome.cut) {
      Say(err, "the page was cut at " + std::to_string(page.bodyBytes) +
                   " bytes (--max-bytes); addresses after that are not listed");
    }
    PrintServices printer(url, out, err);
    HeldMessages services(printer);
    // The text is handed over (no second copy of the page); only the outcome is used below.
    addresses = ExtractEmails(std::move(page.text), services);
    written = printer.Flush();
    if (page.outcome.httpStatus >= 400) {
      Say(err, StatusLine(page.outcome) + ", " + std::to_string(addresses) +
                   (addresses == 1 ? " address" : " addresses") + " on the page");
    } else {
      services.ShowHeld();
    }
  }
  if (command.verbose) {
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    Say(err, OutcomeLine(command, page, addresses, seconds.count()));
  }
  if (!written) {
    Say(err, "cannot write the addresses");
    return kExitNotFound;
  }
  return addresses > 0 ? kExitFound : kExitNotFound;
}

const char* HarvestUsage() { return "usage: vantrel-harvest [-v] [--max-bytes N] URL\n"; }

const char* HarvestHelp() {
  return "usage: vantrel-harvest [-v] [--max-bytes N] URL\n"
         "\n"
         "Fetches the page at URL and prints every e-mail address found on it, one per line, in\n"
         "the order they appear. Standard error tells why none was printed: the reason the fetch\n"
         "failed, an HTTP error status with the number of addresses on its page, or the message\n"
         "that the page held no address.\n"
         "\n"
         "options:\n"
         "  -v, --verbose    add one line with the outcome on standard error: final URL, HTTP\n"
         "                   status, bytes read, the page's encoding and where it was learned,\n"
         "                   addresses found and the time taken\n"
         "  --max-bytes N    read at most N bytes of the page (default 268435456, 256 MB); a\n"
         "                   longer page is harvested as far as it was read, and standard error\n"
         "                   says it was cut\n"
         "  --help           show this help and exit\n"
         "  --version        show the version and exit\n"
         "\n"
         "exit status: 0 addresses were found, 1 none were found or the page could not be\n"
         "fetched, 2 the command line was wrong.\n";
}

namespace {

// A whole number of bytes above zero, or nothing.
std::optional<std::int64_t> ByteCount(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value <= 0) return std::nullopt;
  return value;
}

CommandLine WrongCall(std::string problem) {
  CommandLine line;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  bool optionsEnded = false;
  bool haveUrl = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--help" || arg == "--version") {
        line.action = arg == "--help" ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
        return line;
      }
      if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "-v" || arg == "--verbose") {
        line.command.verbose = true;
      } else if (arg == "--max-bytes" || arg.starts_with("--max-bytes=")) {
        std::string_view value;
        if (arg == "--max-bytes") {
          if (i + 1 < argc) value = argv[++i];
        } else {
          value = arg.substr(std::string_view("--max-bytes=").size());
        }
        const std::optional<std::int64_t> bytes = ByteCount(value);
        if (!bytes) return WrongCall("--max-bytes needs a whole number of bytes above 0");
        line.command.maxBodyBytes = *bytes;
      } else {
        return WrongCall("unknown option " + std::string(arg));
      }
      continue;
    }
    if (haveUrl) return WrongCall("one URL only");
    line.command.url = arg;
    haveUrl = true;
  }
  if (!haveUrl) return WrongCall("");
  line.action = CommandLine::Action::kHarvest;
  return line;
}

}  // namespace vantrel
