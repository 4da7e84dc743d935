// Where one harvest's time goes: the harvest road taken apart into its steps, each timed on its
// own in this one process, for one URL (bench/run serves the page from 127.0.0.1).
//
//   fetch   WebVisit, the plain GET the harvest makes
//   decode  the body turned into page text by its character set
//   image   the subject the engine reads (its one-byte image for the linear engine)
//   scan    the engine's search for every match
//   output  each match's text, joined to "\r\n" and appended through the command line's services
//           (printing to /dev/null)
//
// Then the whole road (HarvestPage) once more into /dev/null, as a check that the steps add up.
// Prints one line: "fetch X ms, decode X ms, ..., steps X ms, HarvestPage X ms, N addresses".
// No timing code lives in the product: the steps are the product's own routines called in turn.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/body_charset.h"
#include "app/harvest_page.h"
#include "app/print_services.h"
#include "match/extract_emails.h"
#include "match/regex_engine.h"
#include "match/subject.h"
#include "net/web_visit.h"
#include "text/codepage.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vantrel;
  if (argc != 2) {
    std::fputs("usage: bench_harvest_breakdown URL\n", stderr);
    return 2;
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  if (sink == nullptr) return 1;
  WebVisitGlobalInit();
  const Text url = GbkFromUtf8(argv[1]);

  auto t = Clock::now();
  Text rawHeaders;
  Bytes body = WebVisit(url, 0, Text(), nullptr, nullptr, nullptr, nullptr, false, nullptr,
                        std::nullopt, &rawHeaders);
  const double fetch = MillisecondsSince(t);
  const std::size_t bodySize = body.size();

  t = Clock::now();
  Text page = PageTextFromBody(body, View(rawHeaders));
  Bytes().swap(body);  // the road releases the body before the search
  const double decode = MillisecondsSince(t);

  auto engine = MakeEngine(EmailPattern, {.ignoreCase = true, .multiline = false});
  if (!engine) return 1;
  t = Clock::now();
  const Subject subject(View(page), engine->NeedsImage());
  const double image = MillisecondsSince(t);

  t = Clock::now();
  MatchList list;
  if (!engine->Execute(subject, true, list)) return 1;
  const double scan = MillisecondsSince(t);

  t = Clock::now();
  {
    PrintServices services(url, sink, sink);
    for (const Span& span : list.matches) {
      const Text m = subject.TextOf(static_cast<std::size_t>(span.start),
                                    static_cast<std::size_t>(span.length));
      services.AppendControlText(Control::超级编辑框1, ConcatText({View(m), "\r\n"}));
    }
    std::fflush(sink);
  }
  const double output = MillisecondsSince(t);

  t = Clock::now();
  {
    PrintServices services(url, sink, sink);
    HarvestPage(services);
    std::fflush(sink);
  }
  const double whole = MillisecondsSince(t);
  std::fclose(sink);

  std::printf(
      "fetch %.0f ms, decode %.0f ms, image %.0f ms, scan %.0f ms, output %.0f ms; steps %.0f ms, "
      "HarvestPage %.0f ms; %zu bytes, %zu addresses\n",
      fetch, decode, image, scan, output, fetch + decode + image + scan + output, whole, bodySize,
      list.matches.size());
  return 0;
}
