// The usage line and the help text of vantrel-harvest.
#include "app/cli/harvest_options.h"

namespace vantrel {

// These two usage lines are repeated word for word at the head of HarvestHelp, so any change to
// the options has to be made in both literals.
const char* HarvestUsage() {
  return "usage: vantrel-harvest [-cuvHh] [-m SECONDS] [--connect-timeout SECONDS]\n"
         "                       [--max-bytes N] [--encoding LABEL] INPUT...\n";
}

// Returns a fixed literal in static storage, so the caller must not free it. Every default it
// states (300 s for --max-time, 60 s for --connect-timeout, 268435456 bytes, which is 256 × 1024 ×
// 1024, for --max-bytes) and the stall rule of 1024 bytes a second over 60 seconds are plain text
// here, not read from any setting, so changing a default means editing this text too. Descriptions
// start in a fixed column, which is why longer options put theirs on the next line.
const char* HarvestHelp() {
  return "usage: vantrel-harvest [-cuvHh] [-m SECONDS] [--connect-timeout SECONDS]\n"
         "                       [--max-bytes N] [--encoding LABEL] INPUT...\n"
         "\n"
         "Prints every e-mail address found on each page named, one per line, in the order they\n"
         "appear, the pages one after another in the order given. An INPUT is:\n"
         "  a URL               fetched with a plain GET; without a scheme it means http://\n"
         "  -                   a page read from standard input\n"
         "  a file              a saved page: an argument that names an existing file, or\n"
         "                      begins with /, ./, ../ or ~, or a file: URL\n"
         "A saved page is read in the encoding its byte-order mark, its <meta> or its UTF-8\n"
         "bytes show, as a fetched page without a Content-Type line.\n"
         "\n"
         "Standard error tells why an input gave no address: the reason a fetch or read failed,\n"
         "an HTTP error status with the number of addresses on its page, or the message that the\n"
         "page held no address.\n"
         "\n"
         "options:\n"
         "  -c, --count          print the number of addresses of each input instead of them\n"
         "  -u, --unique         print an address once per input: a later one that equals it,\n"
         "                       ASCII letters compared without case, is left out\n"
         "  -H, --with-filename  start each line with its input and ':' (the default with more\n"
         "                       than one input)\n"
         "  -h, --no-filename    never start a line with its input\n"
         "  -m, --max-time SECONDS\n"
         "                       stop fetching a page after SECONDS (default 300) and harvest\n"
         "                       what arrived; standard error says it was cut by time\n"
         "  --connect-timeout SECONDS\n"
         "                       give up connecting after SECONDS (default 60)\n"
         "  --max-bytes N        read at most N bytes of a page (default 268435456, 256 MB); a\n"
         "                       longer page is harvested as far as it was read, and standard\n"
         "                       error says it was cut\n"
         "  --encoding LABEL     read every page in this encoding (a label such as utf-8, gbk,\n"
         "                       latin1, shift_jis), whatever the page says\n"
         "  -v, --verbose        add one line per input on standard error: final URL, HTTP\n"
         "                       status, bytes read, the page's encoding and where it was\n"
         "                       learned, how the page was searched (its own bytes, the\n"
         "                       byte image or a conversion), addresses found, time taken\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "A transfer that moves fewer than 1024 bytes a second for 60 seconds, or nothing at all\n"
         "for 60 seconds, has stalled: it fails, with that reason.\n"
         "\n"
         "exit status: 0 an address was found (or counted) on some input, 1 none was, failed\n"
         "inputs included, 2 the command line was wrong.\n";
}

}  // namespace vantrel
