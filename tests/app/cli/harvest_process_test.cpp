// vantrel-harvest as a process: what it prints, and its exit codes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/endless_page.h"
#include "tests/app/run_program.h"
#include "tests/net/loopback_http_server.h"
#include "tests/net/loopback_server.h"
#include "tests/net/tls_fixture.h"

namespace vantrel {
namespace {

using testing::Contains;
using testing::EnvironmentChanges;
using testing::HttpResponse;
using testing::InLocale;
using testing::LoopbackHttpServer;
using testing::Outcome;
using testing::RunProgram;

// The usage exactly as the program prints it. It goes to standard error after the problem line of
// a wrong call, and it opens the --help text on standard output.
const char kUsage[] =
    "usage: vantrel-harvest [-cuvHh] [-m SECONDS] [--connect-timeout SECONDS]\n"
    "                       [--max-bytes N] [--encoding LABEL] [-x PROXY]\n"
    "                       [--noproxy HOSTS] INPUT...\n";

// Runs the built program against a local HTTP server and compares its whole standard output,
// standard error and exit code for each row.
TEST(HarvestCommandTest, PrintsAddressesOrSaysWhyNot) {
  LoopbackHttpServer server;
  server.Serve("/contact",
               {200, "text/html; charset=utf-8",
                "联系邮箱：admin@example.com, Sales@Shop.Example.com\nadmin@example.com"});
  server.Serve("/plain", {200, "text/html", "nothing to see"});
  server.Serve("/missing", {404, "text/html", "<p>no such page</p>"});
  server.Serve("/gone", {404, "text/html", "Gone. Write to webmaster@example.org"});
  // A port that nothing listens on, so connecting to it is refused.
  const testing::ClosedPort closed = testing::UnusedPort();
  const int closedPort = closed.port();
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
  // A TLS origin whose certificate the program does not trust, so the fetch fails before any page
  // arrives.
  const std::string untrusted = testing::Tls().Origin() + "/";
  const std::string contact = "admin@example.com\nSales@Shop.Example.com\nadmin@example.com\n";
  struct Row {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;  // all of standard error
  };
  // Exit codes: 0 when at least one address is printed, 1 when the page had none, 2 when the page
  // could not be fetched. An error status alone does not decide the code: a 404 page that holds an
  // address still exits 0, with its status noted on standard error.
  const std::vector<Row> rows = {
      {"addresses", {server.Url("/contact")}, 0, contact, ""},
      {"after --", {"--", server.Url("/contact")}, 0, contact, ""},
      {"no address", {server.Url("/plain")}, 1, "", "no e-mail address was found on the page\n"},
      {"error page without addresses",
       {server.Url("/missing")},
       1,
       "",
       "vantrel-harvest: HTTP 404 Not Found, 0 addresses on the page\n"},
      {"error page with an address",
       {server.Url("/gone")},
       0,
       "webmaster@example.org\n",
       "vantrel-harvest: HTTP 404 Not Found, 1 address on the page\n"},
      {"refused",
       {refused},
       2,
       "",
       "vantrel-harvest: cannot connect to 127.0.0.1 port " + std::to_string(closedPort) +
           ": Connection refused\n"},
      {"untrusted certificate",
       {untrusted},
       2,
       "",
       "vantrel-harvest: certificate not trusted for 127.0.0.1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = RunProgram(VANTREL_HARVEST_PROGRAM, row.args);
    EXPECT_FALSE(outcome.crashed);
    EXPECT_EQ(outcome.exitCode, row.exitCode);
    EXPECT_EQ(outcome.out, row.out);
    EXPECT_EQ(outcome.err, row.err);
  }
}

// Every wrong call exits 2 and writes nothing on standard output. Calls without an input have no
// problem line, so their standard error is only the usage.
TEST(HarvestCommandTest, AWrongCallShowsTheUsageAndEndsWith2) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* problem;  // the line before the usage, or ""
  };
  const std::vector<Row> rows = {
      {"no URL", {}, ""},
      {"only options", {"-v", "--max-bytes", "10"}, ""},
      {"unknown option", {"--fast", "a"}, "vantrel-harvest: unknown option --fast\n"},
      {"unknown short option", {"-cz", "a"}, "vantrel-harvest: unknown option -z\n"},
      {"a flag with a value", {"--count=2", "a"}, "vantrel-harvest: --count takes no value\n"},
      {"unknown encoding label",
       {"--encoding", "klingon", "a"},
       "vantrel-harvest: --encoding needs an encoding label such as utf-8 or gbk, not "
       "'klingon'\n"},
      {"time of zero",
       {"-m", "0", "a"},
       "vantrel-harvest: --max-time needs a number of seconds above 0\n"},
      {"time not a number",
       {"--max-time=soon", "a"},
       "vantrel-harvest: --max-time needs a number of seconds above 0\n"},
      {"connect time-out without a value",
       {"a", "--connect-timeout"},
       "vantrel-harvest: --connect-timeout needs a number of seconds above 0\n"},
      {"bound of zero",
       {"--max-bytes", "0", "a"},
       "vantrel-harvest: --max-bytes needs a whole number of bytes above 0\n"},
      {"bound not a number",
       {"--max-bytes=lots", "a"},
       "vantrel-harvest: --max-bytes needs a whole number of bytes above 0\n"},
      {"bound without a value",
       {"a", "--max-bytes"},
       "vantrel-harvest: --max-bytes needs a whole number of bytes above 0\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = RunProgram(VANTREL_HARVEST_PROGRAM, row.args);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, std::string(row.problem) + kUsage);
  }
}

TEST(HarvestCommandTest, VerboseAddsOneLineWithTheOutcome) {
  LoopbackHttpServer server;
  const std::string body = "<p>联系邮箱：admin@example.com</p>";
  server.Serve("/contact", {200, "text/html; charset=utf-8", body});
  // No charset in Content-Type, so the meta tag names it and gb2312 is reported as GBK. The body
  // is 41 bytes, the count the outcome line shows.
  server.Serve("/meta", {200, "text/html", "<meta charset=\"gb2312\"><p>x@y.z a@b.c</p>"});
  // A redirect: the outcome names the page that was harvested, not the one asked for.
  testing::LoopbackServer redirects(
      [](testing::Connection& connection, const std::string& request) {
        connection.Close();
        if (request.starts_with("GET /from ")) {
          connection.Send(testing::Response("HTTP/1.1 302 Found", "Location: /to\r\n", ""));
        } else {
          connection.Send(testing::Response("HTTP/1.1 200 OK", "", "moved@example.com"));
        }
      });
  const testing::ClosedPort closed = testing::UnusedPort();
  const int closedPort = closed.port();
  struct Row {
    const char* name;
    std::string url;
    std::string before;  // standard error before the outcome line
    std::string line;    // the outcome line up to the time
    int exitCode;
  };
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
  // A page without a declared charset falls back to GBK (default) and is searched through the byte
  // image. A UTF-8 page is searched through its own bytes. On a refused connection, the error line
  // comes before the outcome line and the run exits 2.
  const std::vector<Row> rows = {
      {"UTF-8 by Content-Type", server.Url("/contact"), "",
       server.Url("/contact") + ": HTTP 200 OK, " + std::to_string(body.size()) +
           " bytes, charset UTF-8 (Content-Type), searched through its own bytes, 1 address, ",
       0},
      {"GBK by meta", server.Url("/meta"), "",
       server.Url("/meta") + ": HTTP 200 OK, 41 bytes, charset GBK (meta), searched through the "
                             "byte image, 2 addresses, ",
       0},
      {"redirected", redirects.Origin() + "/from", "",
       redirects.Origin() + "/to: HTTP 200 OK, 17 bytes, charset GBK (default), searched through "
                            "the byte image, 1 address, ",
       0},
      {"refused", refused,
       "vantrel-harvest: cannot connect to 127.0.0.1 port " + std::to_string(closedPort) +
           ": Connection refused\n",
       refused + ": no response, 0 bytes, charset GBK (default), searched through the byte image, "
                 "0 addresses, ",
       2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both spellings of the flag must give the same output.
    for (const char* flag : {"-v", "--verbose"}) {
      const Outcome outcome = RunProgram(VANTREL_HARVEST_PROGRAM, {flag, row.url});
      EXPECT_EQ(outcome.exitCode, row.exitCode);
      // The elapsed time changes from run to run, so only the text up to it is compared exactly.
      const std::string prefix = row.before + "vantrel-harvest: " + row.line;
      ASSERT_TRUE(outcome.err.starts_with(prefix)) << outcome.err;
      // Then the seconds, "0.012 s", and the end of the line.
      const std::string time = outcome.err.substr(prefix.size());
      // The rest must be a single line: its only newline is the last character, right after " s".
      EXPECT_TRUE(time.ends_with(" s\n")) << time;
      EXPECT_EQ(time.find('\n'), time.size() - 1) << time;
    }
  }
}

// EndlessPage(1000) sends blocks of 1000 bytes with one address each. A bound of 100000 bytes
// therefore keeps 100 blocks and so 100 addresses.
TEST(HarvestCommandTest, AnEndlessPageIsCutAtTheBoundAndHarvestedAsFarAsItArrived) {
  testing::LoopbackServer server(testing::EndlessPage(1000));
  const Outcome outcome =
      RunProgram(VANTREL_HARVEST_PROGRAM, {"--max-bytes", "100000", server.Origin() + "/"});
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, testing::EndlessPageAddresses(100, "\n"));
  EXPECT_EQ(outcome.err,
            "vantrel-harvest: the page was cut at 100000 bytes (--max-bytes); addresses after "
            "that are not listed\n");
}

// The default bound, 268435456 bytes or 256 MiB, is the default of --max-bytes. At 64 kB a block,
// it holds 4096 addresses.
TEST(HarvestCommandTest, TheDefaultBoundEndsAnEndlessPageWithinAGigabyte) {
  testing::LoopbackServer server(testing::EndlessPage(64 * 1024));
  const Outcome outcome = RunProgram(VANTREL_HARVEST_PROGRAM, {server.Origin() + "/"});
  EXPECT_EQ(outcome.exitCode, 0);
  // 256 MB is 4,096 blocks of 64 kB.
  EXPECT_EQ(outcome.out, testing::EndlessPageAddresses(4096, "\n"));
  EXPECT_TRUE(Contains(outcome.err, "cut at 268435456 bytes")) << outcome.err;
  // RUSAGE_CHILDREN covers children already waited for. ru_maxrss is in kilobytes on Linux, so
  // dividing by 1024 gives megabytes. The run must stay under 1024 MB even though the page never
  // ends.
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  const long peakMegabytes = usage.ru_maxrss / 1024;
  EXPECT_LT(peakMegabytes, 1024) << "peak resident size of the harvest";
  // Records the peak in the test report, so it can be followed from run to run.
  RecordProperty("harvest_peak_mb", static_cast<int>(peakMegabytes));
}

// The page arrives slowly and never finishes, so only -m 2 ends the run: at least 2 seconds and
// under 5.
TEST(HarvestCommandTest, ATrickleEndsAtTheTimeBoundWithWhatArrived) {
  testing::LoopbackServer server(testing::TricklingPage("first@example.com "));
  const auto start = std::chrono::steady_clock::now();
  const Outcome outcome = RunProgram(VANTREL_HARVEST_PROGRAM, {"-m", "2", server.Origin() + "/"});
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  EXPECT_GE(seconds.count(), 2.0);
  EXPECT_LT(seconds.count(), 5.0);
  EXPECT_EQ(outcome.exitCode, 0);
  // Only the address that arrived before the time ran out is printed, and the exit code is still
  // 0.
  EXPECT_EQ(outcome.out, "first@example.com\n");
  EXPECT_TRUE(outcome.err.starts_with("vantrel-harvest: the page was cut by time after 2."))
      << outcome.err;
  // At 18 bytes or a space or two later, as the seconds tick.
  EXPECT_TRUE(Contains(outcome.err, " (--max-time), at ")) << outcome.err;
  EXPECT_TRUE(outcome.err.ends_with(" bytes; addresses after that are not listed\n"))
      << outcome.err;
}

// The third argument to RunProgram becomes standard input. With two inputs and the default prefix,
// each line starts with its input's name: "-" for standard input, the URL for the page.
TEST(HarvestCommandTest, ReadsStandardInputAmongOtherInputs) {
  LoopbackHttpServer server;
  server.Serve("/page", {200, "text/html", "web@example.org"});
  const Outcome outcome =
      RunProgram(VANTREL_HARVEST_PROGRAM, {"-", server.Url("/page")}, "联系：me@example.cn");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, "-:me@example.cn\n" + server.Url("/page") + ":web@example.org\n");
  EXPECT_EQ(outcome.err, "");
}

// Standard input through a pipe, whose size is not known ahead: a page of several hundred
// kilobytes is read whole, or as far as --max-bytes.
TEST(HarvestCommandTest, APipedPageIsReadWholeOrAsFarAsTheBound) {
  const std::string page = "first@a.cn " + std::string(300000, ' ') + " last@z.cn";
  const Outcome whole = RunProgram(VANTREL_HARVEST_PROGRAM, {"-"}, page);
  EXPECT_EQ(whole.exitCode, 0);
  EXPECT_EQ(whole.out, "first@a.cn\nlast@z.cn\n");
  EXPECT_EQ(whole.err, "");
  const Outcome cut = RunProgram(VANTREL_HARVEST_PROGRAM, {"--max-bytes", "100000", "-"}, page);
  EXPECT_EQ(cut.exitCode, 0);
  EXPECT_EQ(cut.out, "first@a.cn\n");
  EXPECT_EQ(cut.err,
            "vantrel-harvest: the page was cut at 100000 bytes (--max-bytes); addresses after that "
            "are not listed\n");
}

// Standard output on a full disk: the run fails with the system's reason, and so do the help and
// version texts.
TEST(HarvestCommandTest, AFullDiskFailsTheRunAndSaysSo) {
  // Writes to /dev/full fail with ENOSPC. The page run, --help and --version must each exit 2 with
  // that reason, rather than exit 0 with their output lost.
  LoopbackHttpServer server;
  server.Serve("/page", {200, "text/html", "web@example.org"});
  for (const QStringList& args : {QStringList{QString::fromStdString(server.Url("/page"))},
                                  QStringList{"--help"}, QStringList{"--version"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    QProcess process;
    process.setStandardOutputFile("/dev/full");
    process.start(VANTREL_HARVEST_PROGRAM, args);
    ASSERT_TRUE(process.waitForStarted(10000));
    // Closing the write channel gives the program end of file on standard input at once.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "vantrel-harvest: write error: No space left on device\n");
  }
}

// A file the user may not read says so in the shell's words. As root every file can be read, so
// the program then runs as the user nobody (setpriv, of util-linux).
TEST(HarvestCommandTest, AFileThatMayNotBeReadSaysPermissionDenied) {
  // The process id in the directory name keeps parallel runs from sharing a path.
  const std::string dir = ::testing::TempDir() + "vantrel-denied-" + std::to_string(getpid());
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  const std::string path = dir + "/secret.html";
  {
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("secret@example.com", file);
    std::fclose(file);
  }
  // Mode 0 takes every permission away from the owner too, so only root could still read the file.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  std::vector<std::string> args = {path};
  const char* program = VANTREL_HARVEST_PROGRAM;
  // Running as root, the program is started through setpriv as uid and gid 65534 with no extra
  // groups, so the mode still refuses the read.
  if (geteuid() == 0) {
    args = {"--reuid=65534", "--regid=65534", "--clear-groups", VANTREL_HARVEST_PROGRAM, path};
    program = "setpriv";
  }
  const Outcome outcome = RunProgram(program, args);
  // The file and directory are removed before the EXPECTs, so a failed expectation does not leave
  // them behind.
  std::remove(path.c_str());
  rmdir(dir.c_str());
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "vantrel-harvest: " + path + ": Permission denied\n");
}

// The progress line needs a terminal for both streams: the program runs in a pseudo-terminal
// made by script(1), once writing there and once with its output sent to a file.
TEST(HarvestCommandTest, TheProgressLineShowsOnATerminalOnly) {
  // Content-Length announces 1000 bytes, and the body follows in chunks 400 ms apart. The download
  // lasts about two seconds, long enough for a progress line to be drawn.
  testing::LoopbackServer server([](testing::Connection& connection, const std::string&) {
    connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npty@example.com ");
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      connection.Send(std::string(i < 4 ? 200 : 1000 - 15 - 800, ' '));
    }
  });
  const std::string command = std::string(VANTREL_HARVEST_PROGRAM) + " " + server.Origin() + "/";
  const std::string file = ::testing::TempDir() + "vantrel-pty-" + std::to_string(getpid());
  // script -qec runs the command in a pseudo-terminal and discards its log in /dev/null. What the
  // terminal showed comes back as script's standard output.
  const Outcome terminal = RunProgram("script", {"-qec", command, "/dev/null"});
  EXPECT_EQ(terminal.exitCode, 0);
  // The progress line is redrawn in place after "\r". " of 1000 B, " shows it uses the announced
  // Content-Length.
  EXPECT_TRUE(Contains(terminal.out, "\rvantrel-harvest: ")) << terminal.out;
  EXPECT_TRUE(Contains(terminal.out, " of 1000 B, ")) << terminal.out;
  EXPECT_TRUE(Contains(terminal.out, "pty@example.com")) << terminal.out;
  // Only standard output goes to the file. Standard error stays on the terminal, yet no progress
  // line may appear, because both streams must be a terminal.
  const Outcome redirected = RunProgram("script", {"-qec", command + " > " + file, "/dev/null"});
  EXPECT_EQ(redirected.exitCode, 0);
  EXPECT_FALSE(Contains(redirected.out, "vantrel-harvest")) << redirected.out;
  std::FILE* written = std::fopen(file.c_str(), "r");
  ASSERT_NE(written, nullptr);
  // Reads only the first line of the file, which must be the address and nothing else.
  char line[64] = {};
  EXPECT_NE(std::fgets(line, sizeof line, written), nullptr);
  std::fclose(written);
  std::remove(file.c_str());
  EXPECT_STREQ(line, "pty@example.com\n");
}

TEST(HarvestCommandTest, AnswersHelpAndVersion) {
  const Outcome help = RunProgram(VANTREL_HARVEST_PROGRAM, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with(kUsage)) << help.out;
  // Each option's spelling, the example paths and the exit-status text must appear somewhere in
  // the help.
  for (const char* option :
       {"-c, --count", "-u, --unique", "-H, --with-filename", "-h, --no-filename",
        "-m, --max-time SECONDS", "--connect-timeout SECONDS", "--max-bytes N", "--encoding LABEL",
        "-x, --proxy [SCHEME://]HOST[:PORT]", "--noproxy HOSTS", "-v, --verbose", "--help",
        "--version", "~/page.html", "pages/page.html", "exit status: 0"}) {
    EXPECT_TRUE(Contains(help.out, option)) << option;
  }
  EXPECT_EQ(help.err, "");
  const Outcome version = RunProgram(VANTREL_HARVEST_PROGRAM, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The version text is the program name, a space, VANTREL_VERSION and a newline, nothing more.
  EXPECT_EQ(version.out, "vantrel-harvest " VANTREL_VERSION "\n");
}

// The messages in the language of the locale the environment names, as gettext reads it: the
// Chinese catalogue for a Chinese locale (where what the search found is told in the window's
// described words), English everywhere else, in the C locale whatever LANGUAGE says. The help
// stays English.
TEST(HarvestCommandTest, TheMessagesSpeakTheLanguageOfTheLocale) {
  LoopbackHttpServer server;
  server.Serve("/plain", {200, "text/html", "nothing to see"});
  const std::string plain = server.Url("/plain");
  const std::string missing = "/nonexistent/vantrel-missing.html";
  struct Language {
    const char* noAddress;
    const char* missingFile;
    const char* wrongCall;  // the line before the usage for --max-bytes 0
  };
  const Language english = {"no e-mail address was found on the page", "No such file or directory",
                            "--max-bytes needs a whole number of bytes above 0"};
  const Language chinese = {"匹配失败，请检检查正则语句是否有误，数量：0", "没有那个文件或目录",
                            "--max-bytes 需要一个大于 0 的整数字节数"};
  struct Row {
    const char* name;
    EnvironmentChanges environment;
    const Language& language;
  };
  // InLocale takes a locale and, optionally, a LANGUAGE value. gettext ignores LANGUAGE in the C
  // locale, and it moves past languages without a catalogue: with "de:zh_CN" it reaches the
  // Chinese one. The last row clears every variable except LANG, and points LOCPATH at the test
  // locales.
  const std::vector<Row> rows = {
      {"English", InLocale("en_US.UTF-8"), english},
      {"Chinese", InLocale("zh_CN.UTF-8"), chinese},
      {"the C locale", InLocale("C"), english},
      {"LANGUAGE under C", InLocale("C", "zh_CN"), english},
      {"a language without a catalogue", InLocale("de_DE.UTF-8"), english},
      {"Chinese after it in LANGUAGE", InLocale("de_DE.UTF-8", "de:zh_CN"), chinese},
      {"only LANG",
       {{"LC_ALL", std::nullopt},
        {"LANGUAGE", std::nullopt},
        {"LC_MESSAGES", std::nullopt},
        {"LANG", "zh_CN.UTF-8"},
        {"LOCPATH", testing::TestLocales()}},
       chinese},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Language& language = row.language;
    // One input without addresses and one missing file together exit 2. With two inputs, the
    // no-address message begins with the page's URL, while the file error carries the program
    // name.
    const Outcome harvest =
        RunProgram(VANTREL_HARVEST_PROGRAM, {plain, missing}, "", row.environment);
    EXPECT_EQ(harvest.exitCode, 2);
    EXPECT_EQ(harvest.err, plain + ": " + language.noAddress + "\nvantrel-harvest: " + missing +
                               ": " + language.missingFile + "\n");
    const Outcome wrong =
        RunProgram(VANTREL_HARVEST_PROGRAM, {"--max-bytes", "0", "a"}, "", row.environment);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err, "vantrel-harvest: " + std::string(language.wrongCall) + "\n" + kUsage);
    const Outcome help = RunProgram(VANTREL_HARVEST_PROGRAM, {"--help"}, "", row.environment);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with(kUsage)) << help.out;
    // Where char is signed, a byte of 0x80 or above reads as negative. So every byte of the help
    // must be ASCII, meaning no translated text reached it.
    for (const char c : help.out) EXPECT_GE(c, 0) << "the help is plain English";
  }
}

}  // namespace
}  // namespace vantrel
