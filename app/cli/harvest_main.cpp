// vantrel-harvest [options] INPUT...: harvests the pages named from the command line, printing
// each address found (see harvest_command.h).
#include <cstdio>

#include "app/cli/harvest_command.h"
#include "app/cli/harvest_console.h"
#include "app/cli/harvest_language.h"
#include "net/web_visit.h"

int main(int argc, char** argv) {
  vantrel::Utf8Arguments arguments(argc, argv);
  vantrel::PrepareUtf8Output();
  vantrel::UseUserLanguage();
  using vantrel::CommandLine;
  const CommandLine line = vantrel::ParseCommandLine(arguments.argc(), arguments.argv());
  switch (line.action()) {
    case CommandLine::Action::kHelp:
      return vantrel::PrintAnswer(vantrel::HarvestHelp(), stdout, stderr);
    case CommandLine::Action::kVersion:
      return vantrel::PrintAnswer("vantrel-harvest " VANTREL_VERSION "\n", stdout, stderr);
    case CommandLine::Action::kWrongCall:
      if (!line.error().empty()) {
        vantrel::WriteText(stderr, "vantrel-harvest: " + line.error() + "\n");
      }
      vantrel::WriteText(stderr, vantrel::HarvestUsage());
      return vantrel::kExitWrongCall;
    case CommandLine::Action::kHarvest:
      break;
  }
  vantrel::WebVisitGlobalInit();
  vantrel::HarvestCommand command = line.command();
  // The progress line only where a person watches both streams: never in a pipe or a file.
  command.progress = vantrel::IsTerminal(stdout) && vantrel::IsTerminal(stderr);
  return vantrel::RunHarvestCommand(command, stdout, stderr, stdin);
}
