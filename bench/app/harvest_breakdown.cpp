// Where one harvest's time goes: the harvest road taken apart into its steps, each timed on its
// own in this one process, for one URL (bench/run serves the page from 127.0.0.1).
//
//   fetch   WebVisit, the plain GET the harvest makes
//   decode  the body turned into page text by its character set
//   image   the subject the engine reads (its one-byte image for the linear engine; handed over,
//           the byte image the road makes when every match can only be ASCII)
//   scan    the engine's search for every match
//   output  each match's text (fetched ahead as RegexObject::MatchTexts does), printed as a line
//           through the command line's output (to /dev/null)
//
// Then the command line's whole road (HarvestUrl, its addresses printed) once more into
// /dev/null, as a check that the steps add up. Prints one line: "fetch X ms (cpu Y), decode ...,
// steps X ms, whole road X ms; N addresses".
// The CPU time is this thread's own, which a machine shared with other work disturbs far less
// than the wall-clock time. No timing code lives in the product: the steps are the product's own
// routines called in turn.
//
// With --handed-over the steps are the road's own: the body arrives as text (Fetch with
// bodyAsText), is decoded in its own buffer, and the page text is handed to the subject, so that
// neither is copied whole; the whole road is not run, so that the process's peak memory is that of
// this road alone.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/cli/harvest_command.h"
#include "app/cli/harvest_output.h"
#include "match/find_emails.h"
#include "match/regex_engine.h"
#include "match/subject.h"
#include "net/fetch.h"
#include "net/page_charset.h"
#include "net/web_visit.h"
#include "text/codepage.h"
#include "text/text_ops.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall-clock and CPU time of one step.
struct Step {
  Clock::time_point wall = Clock::now();
  double cpu = ThreadCpuMilliseconds();
  double wallMs = 0;
  double cpuMs = 0;
  void Stop() {
    wallMs = std::chrono::duration<double, std::milli>(Clock::now() - wall).count();
    cpuMs = ThreadCpuMilliseconds() - cpu;
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace vantrel;
  const bool handedOver = argc == 3 && std::strcmp(argv[1], "--handed-over") == 0;
  if (argc != 2 && !handedOver) {
    std::fputs("usage: bench_harvest_breakdown [--handed-over] URL\n", stderr);
    return 2;
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  if (sink == nullptr) return 1;
  WebVisitGlobalInit();
  const Text url = GbkFromUtf8(argv[argc - 1]);

  Step fetch;
  Text rawHeaders;
  Bytes body;
  Text bodyText;
  if (handedOver) {
    FetchRequest request;
    request.url = url;
    request.bodyAsText = true;
    FetchOutcome outcome = Fetch(std::move(request));
    rawHeaders = std::move(outcome.rawHeaders);
    bodyText = std::move(outcome.bodyText);
  } else {
    body = WebVisit(url, 0, Text(), nullptr, nullptr, nullptr, nullptr, false, nullptr,
                    std::nullopt, &rawHeaders);
  }
  fetch.Stop();
  const std::size_t bodySize = handedOver ? bodyText.size() : body.size();

  Step decode;
  Text page;
  if (handedOver) {
    const PageCharset charset = ChoosePageCharset(View(bodyText), rawHeaders);
    page = DecodePageText(std::move(bodyText), charset);
  } else {
    // WebVisit's body is bytes: the decode step takes a copy of them as text.
    const PageCharset charset = ChoosePageCharset(View(body), rawHeaders);
    page = DecodePageText(MakeText(View(body)), charset);
  }
  Bytes().swap(body);  // the road releases the body before the search
  decode.Stop();

  auto engine = MakeEngine(EmailPattern, {.ignoreCase = true, .multiline = false});
  if (!engine) return 1;
  Step image;
  // As the road makes it (RegexObject::MatchTextsOf): for matches that can only be ASCII, the
  // byte image over the page itself; else the subject with its image or code units.
  const auto asciiBytes = engine->AsciiMatchBytes();
  const bool withImage = engine->NeedsImage();
  const std::unique_ptr<const Subject> subject(
      handedOver && asciiBytes ? new Subject(Subject::ForAsciiMatches(std::move(page), *asciiBytes))
      : handedOver
          ? new Subject(withImage ? Subject::WithImage(std::move(page))
                                  : Subject::OfUnits(std::move(page)))
          : new Subject(withImage ? Subject::WithImage(View(page)) : Subject::OfUnits(View(page))));
  image.Stop();

  Step scan;
  const MatchList list = engine->Execute(*subject, true);
  if (!list.ok()) return 1;
  scan.Stop();

  Step output;
  {
    HarvestOutput printed(sink, sink);
    const std::vector<Span>& spans = list.matches;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      if (i + 8 < spans.size()) subject->Prefetch(static_cast<std::size_t>(spans[i + 8].start));
      const Text match = subject->TextOf(static_cast<std::size_t>(spans[i].start),
                                         static_cast<std::size_t>(spans[i].length));
      printed.PrintAddress("", View(match));
    }
    printed.Flush();
  }
  output.Stop();

  Step whole;
  if (!handedOver) {
    HarvestCommand command;
    command.inputs.emplace_back(argv[argc - 1]);
    RunHarvestCommand(command, sink, sink);
  }
  whole.Stop();
  std::fclose(sink);

  std::printf(
      "fetch %.0f ms (cpu %.0f), decode %.0f (cpu %.0f), image %.0f (cpu %.0f), scan %.0f (cpu "
      "%.0f), output %.0f (cpu %.0f); steps %.0f ms",
      fetch.wallMs, fetch.cpuMs, decode.wallMs, decode.cpuMs, image.wallMs, image.cpuMs,
      scan.wallMs, scan.cpuMs, output.wallMs, output.cpuMs,
      fetch.wallMs + decode.wallMs + image.wallMs + scan.wallMs + output.wallMs);
  if (!handedOver) std::printf(", whole road %.0f ms", whole.wallMs);
  std::printf("; %zu bytes, %zu addresses\n", bodySize, list.matches.size());
  return 0;
}
