// vantrel-harvest [-v] [--max-bytes N] URL: harvests one page from the command line, printing
// each address found (see harvest_command.h).
#include <cstdio>

#include "app/cli/harvest_command.h"
#include "app/cli/harvest_console.h"
#include "net/web_visit.h"

int main(int argc, char** argv) {
  vantrel::Utf8Arguments arguments(argc, argv);
  vantrel::PrepareUtf8Output();
  using vantrel::CommandLine;
  const CommandLine line = vantrel::ParseCommandLine(arguments.argc(), arguments.argv());
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(vantrel::HarvestHelp(), stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::puts("vantrel-harvest " VANTREL_VERSION);
      return 0;
    case CommandLine::Action::kWrongCall:
      if (!line.problem.empty())
        std::fprintf(stderr, "vantrel-harvest: %s\n", line.problem.c_str());
      std::fputs(vantrel::HarvestUsage(), stderr);
      return vantrel::kExitWrongCall;
    case CommandLine::Action::kHarvest:
      break;
  }
  vantrel::WebVisitGlobalInit();
  return vantrel::RunHarvestCommand(line.command, stdout, stderr);
}
