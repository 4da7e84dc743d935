// The command line's runner in this process: its inputs (URLs, saved pages, standard input), its
// output forms, its exit statuses, and the low-speed rule through the fetch-settings seam.
#include "app/cli/harvest_command.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/fetch_settings.h"
#include "net/web_visit.h"
#include "tests/app/endless_page.h"
#include "tests/net/loopback_http_server.h"
#include "tests/net/loopback_server.h"

namespace vantrel {
namespace {

using testing::LoopbackHttpServer;

// What the harvest says of a page without an address, in English: these tests run without the
// catalogue of a language (harvest_process_test runs the program in others).
const char kNoMatch[] = "no e-mail address was found on the page";

// A temporary file that a stream writes to and the test reads back.
class Captured {
 public:
  Captured() : file_(std::tmpfile()) {}
  ~Captured() { std::fclose(file_); }
  Captured(const Captured&) = delete;
  Captured& operator=(const Captured&) = delete;
  std::FILE* File() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, got);
    return text;
  }

 private:
  std::FILE* file_;
};

struct Harvested {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Parses `args` as the command line and runs it with `input` on standard input; `progress` as if
// both streams were a terminal.
Harvested Harvest(const std::vector<std::string>& args, const std::string& input = "",
                  bool progress = false) {
  std::vector<const char*> argv = {"vantrel-harvest"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(line.action(), CommandLine::Action::kHarvest) << line.error();
  HarvestCommand command = line.command();
  command.progress = progress;
  Captured out, err, in;
  std::fwrite(input.data(), 1, input.size(), in.File());
  std::rewind(in.File());
  Harvested run;
  run.exitCode = RunHarvestCommand(command, out.File(), err.File(), in.File());
  run.out = out.Text();
  run.err = err.Text();
  return run;
}

// Saved pages in a directory of their own, removed at the end.
class SavedPages {
 public:
  SavedPages() {
    dir_ = std::filesystem::temp_directory_path() /
           ("vantrel-harvest-test-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir_);
  }
  ~SavedPages() { std::filesystem::remove_all(dir_); }
  std::string Add(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The process's working directory set to `dir` for the life of the object.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& dir)
      : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~WorkingDirectory() { std::filesystem::current_path(before_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path before_;
};

// The proxy variables of the environment, cleared for the life of the object and restored after.
class ProxyEnvironment {
 public:
  ProxyEnvironment() {
    for (const char* name : kNames) {
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      unsetenv(name);
    }
  }
  ~ProxyEnvironment() {
    for (const char* name : kNames) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  ProxyEnvironment(const ProxyEnvironment&) = delete;
  ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;
  void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

 private:
  static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                           "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

class HarvestCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WebVisitGlobalInit();
    SetFetchSettings(FetchSettings{});
  }
  void TearDown() override { SetFetchSettings(FetchSettings{}); }
  ProxyEnvironment environment_;  // no proxy of the machine's reaches a test unasked
};

// An argument that names nothing is told from an address by how it is written, and reported as a
// missing path in the shell's words; none of them is fetched.
TEST_F(HarvestCommandTest, PathsAreToldFromAddresses) {
  SavedPages pages;
  pages.Add("p.html", "saved@example.com");
  std::filesystem::create_directories(pages.Dir() / "pages");
  pages.Add("pages/in.html", "in@example.com");
  const WorkingDirectory inPages(pages.Dir());
  // Every host the arguments could name leads to this server, which must see nothing.
  testing::LoopbackServer server([](testing::Connection& connection, const std::string&) {
    connection.Send(testing::Response("HTTP/1.1 200 OK", "", "fetched@example.com"));
  });
  FetchSettings settings;
  for (const char* host : {"pages", "nowhere", "missing.html", "p.html", "localhost"}) {
    settings.loopbackRoutes.push_back({host, 80, server.port()});
  }
  SetFetchSettings(settings);
  struct Row {
    std::string argument;
    int exitCode;
    std::string out;
    std::string err;
  };
  const auto missing = [](const std::string& argument) {
    return "vantrel-harvest: " + argument + ": No such file or directory\n";
  };
  const std::vector<Row> rows = {
      {"p.html", 0, "saved@example.com\n", ""},
      {"pages/in.html", 0, "in@example.com\n", ""},
      {"pages/missing.html", 2, "", missing("pages/missing.html")},
      {"nowhere/missing.html", 2, "", missing("nowhere/missing.html")},
      {"pages/", 2, "", "vantrel-harvest: pages/: Is a directory\n"},
      {"pages", 2, "", "vantrel-harvest: pages: Is a directory\n"},
      {"nowhere", 2, "", missing("nowhere")},
      {"missing.html", 2, "", missing("missing.html")},
      {"不存在.html", 2, "", missing("不存在.html")},
      {"~/missing.html", 2, "", missing("~/missing.html")},
      {"./missing", 2, "", missing("./missing")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.argument);
    const Harvested run = Harvest({row.argument});
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
  }
  EXPECT_EQ(server.Requests().size(), 0u);
  // A host name with a dot, or "localhost", is an address.
  const Harvested host = Harvest({"localhost/x"});
  EXPECT_EQ(host.out, "fetched@example.com\n");
  EXPECT_EQ(server.Requests().size(), 1u);
}

// Standard input that cannot be read (here a directory) fails the run with the system's reason.
TEST_F(HarvestCommandTest, StandardInputThatCannotBeReadFailsTheRun) {
  std::vector<const char*> argv = {"vantrel-harvest", "-"};
  const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  std::FILE* directory = std::fopen(".", "r");
  ASSERT_NE(directory, nullptr);
  Captured out, err;
  EXPECT_EQ(RunHarvestCommand(line.command(), out.File(), err.File(), directory), kExitTrouble);
  std::fclose(directory);
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(err.Text(), "vantrel-harvest: -: Is a directory\n");
}

// An address is read as a browser reads it: the server sees no blank, no fragment, the user
// information as credentials; an IPv6 literal reaches ::1.
TEST_F(HarvestCommandTest, AnAddressIsReadAsABrowserReadsIt) {
  const auto answer = [](testing::Connection& connection, const std::string&) {
    connection.Send(testing::Response("HTTP/1.1 200 OK", "", "found@example.com"));
  };
  testing::LoopbackServer server(answer);
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
  struct Row {
    std::string argument;
    std::string requestHead;  // the start of the request the server sees
  };
  const std::vector<Row> rows = {
      {" http://" + hostPort + "/a.html#contact \r\n", "GET /a.html HTTP/1.1\r\n"},
      {hostPort + "/b?x=1#y", "GET /b?x=1 HTTP/1.1\r\n"},
      {"http://me:pw@" + hostPort + "/c", "GET /c HTTP/1.1\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.argument);
    const Harvested run = Harvest({row.argument});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "found@example.com\n");
    const std::string request = server.Requests().back();
    EXPECT_TRUE(request.starts_with(row.requestHead)) << request;
    EXPECT_EQ(request.find('#'), std::string::npos) << request;
  }
  // "me:pw" in Base64.
  EXPECT_NE(server.Requests().back().find("\r\nAuthorization: Basic bWU6cHc=\r\n"),
            std::string::npos);

  std::unique_ptr<testing::LoopbackServer> ipv6;
  try {
    ipv6 = std::make_unique<testing::LoopbackServer>(answer, testing::LoopbackAddress::kIpv6);
  } catch (const std::runtime_error& error) {
    GTEST_SKIP() << "this machine has no IPv6 loopback address ::1 (" << error.what() << ")";
  }
  const Harvested run = Harvest({"http://[::1]:" + std::to_string(ipv6->port()) + "/v6"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "found@example.com\n");
  ASSERT_EQ(ipv6->Requests().size(), 1u);
  EXPECT_TRUE(ipv6->Requests()[0].starts_with("GET /v6 HTTP/1.1\r\n"));
}

// An address the harvest cannot fetch is quoted as given, with the reason, and fails the run.
TEST_F(HarvestCommandTest, AnAddressThatCannotBeFetchedIsQuotedAsGiven) {
  const Harvested run = Harvest({"ftp://example.org/x", "mailto:a@example.org"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "vantrel-harvest: ftp://example.org/x: only http and https addresses can be fetched\n"
            "vantrel-harvest: mailto:a@example.org: only http and https addresses can be "
            "fetched\n");
}

// Proxies as curl reads them: the environment's for the request's scheme, -x over it, -x "" for
// none, no_proxy and --noproxy for hosts reached directly. Each row's page says which server
// answered.
TEST_F(HarvestCommandTest, ProxiesComeFromTheEnvironmentAndTheOptions) {
  testing::LoopbackServer proxy([](testing::Connection& connection, const std::string& request) {
    connection.Send(testing::Response("HTTP/1.1 200 OK", "", "proxy@example.com " + request));
  });
  testing::LoopbackServer origin([](testing::Connection& connection, const std::string&) {
    connection.Send(testing::Response("HTTP/1.1 200 OK", "", "origin@example.com"));
  });
  const testing::ClosedPort closed = testing::UnusedPort();
  const std::string refusing = "127.0.0.1:" + std::to_string(closed.port());
  const std::string direct = origin.Origin() + "/page";
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, std::string>> environment;
    std::vector<std::string> args;
    std::string firstLine;  // the first address printed
  };
  const std::vector<Row> rows = {
      {"http_proxy",
       {{"http_proxy", proxy.Origin()}},
       {"-h", "http://page.test/x"},
       "proxy@example.com"},
      {"HTTP_PROXY is not read", {{"HTTP_PROXY", refusing}}, {"-h", direct}, "origin@example.com"},
      {"all_proxy",
       {{"ALL_PROXY", proxy.Origin()}},
       {"-h", "http://page.test/x"},
       "proxy@example.com"},
      {"-x over the environment",
       {{"http_proxy", refusing}},
       {"-h", "-x", proxy.Origin(), "http://page.test/x"},
       "proxy@example.com"},
      {"-x \"\" for none",
       {{"http_proxy", refusing}},
       {"-h", "-x", "", direct},
       "origin@example.com"},
      {"no_proxy",
       {{"http_proxy", refusing}, {"no_proxy", "127.0.0.1"}},
       {"-h", direct},
       "origin@example.com"},
      {"--noproxy over no_proxy",
       {{"http_proxy", refusing}, {"no_proxy", "other.test"}},
       {"-h", "--noproxy", "*", direct},
       "origin@example.com"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProxyEnvironment environment;
    for (const auto& [name, value] : row.environment) environment.Set(name, value);
    const Harvested run = Harvest(row.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), row.firstLine) << run.out;
  }
  // The international name goes to the proxy in IDNA.
  const Harvested idn = Harvest({"-x", proxy.Origin(), "http://例子.测试/联系"});
  EXPECT_EQ(idn.exitCode, 0) << idn.err;
  ASSERT_FALSE(proxy.Requests().empty());
  const std::string last = proxy.Requests().back();
  EXPECT_TRUE(last.starts_with("GET http://xn--fsqu00a.xn--0zwm56d/%C1%AA%CF%B5 HTTP/1.1\r\n"))
      << last;
  EXPECT_NE(last.find("\r\nHost: xn--fsqu00a.xn--0zwm56d\r\n"), std::string::npos) << last;
  // A name code page 936 cannot write keeps every character.
  const Harvested korean = Harvest({"-x", proxy.Origin(), "http://한국.test/"});
  EXPECT_EQ(korean.exitCode, 0) << korean.err;
  EXPECT_TRUE(proxy.Requests().back().starts_with("GET http://xn--3e0b707e.test/ HTTP/1.1\r\n"))
      << proxy.Requests().back();
}

// `text` in gzip.
std::string Gzipped(const std::string& text) {
  std::string out(text.size() + 64, '\0');
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A page the server compressed without being asked is searched decoded, and --max-bytes counts
// the decoded bytes.
TEST_F(HarvestCommandTest, ACompressedPageIsSearchedDecoded) {
  std::string page = "<p>first@example.com</p>";
  page += std::string(100000, ' ') + "late@example.com";
  const std::string gzipped = Gzipped(page);
  testing::LoopbackServer server([&](testing::Connection& connection, const std::string&) {
    connection.Send(testing::Response("HTTP/1.1 200 OK", "Content-Encoding: gzip\r\n", gzipped));
  });
  const Harvested whole = Harvest({server.Origin() + "/"});
  EXPECT_EQ(whole.exitCode, 0);
  EXPECT_EQ(whole.out, "first@example.com\nlate@example.com\n");
  EXPECT_EQ(whole.err, "");
  const Harvested bounded = Harvest({"--max-bytes", "1000", server.Origin() + "/"});
  EXPECT_EQ(bounded.out, "first@example.com\n");
  EXPECT_EQ(bounded.err,
            "vantrel-harvest: the page was cut at 1000 bytes (--max-bytes); addresses after that "
            "are not listed\n");
}

// On a terminal a fetch longer than a second shows one line of progress on standard error,
// written over itself and blanked at the end; otherwise nothing.
TEST_F(HarvestCommandTest, ALongFetchShowsItsProgressOnATerminal) {
  testing::LoopbackServer server([](testing::Connection& connection, const std::string&) {
    connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 2048\r\n\r\nslow@example.com ");
    for (int i = 0; i < 4; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      connection.Send(std::string(i < 3 ? 500 : 2048 - 17 - 1500, ' '));
    }
  });
  const Harvested shown = Harvest({server.Origin() + "/"}, "", true);
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.out, "slow@example.com\n");
  ASSERT_TRUE(shown.err.starts_with("\rvantrel-harvest: ")) << shown.err;
  EXPECT_NE(shown.err.find(" of 2.0 kB, "), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("B/s"), std::string::npos) << shown.err;
  // Blanked at the end: spaces over the line, the cursor back at its start.
  const std::size_t blank = shown.err.rfind('\r', shown.err.size() - 2);
  ASSERT_NE(blank, std::string::npos);
  EXPECT_TRUE(shown.err.ends_with("\r"));
  EXPECT_EQ(shown.err.substr(blank + 1, shown.err.size() - blank - 2).find_first_not_of(' '),
            std::string::npos)
      << shown.err;
  const Harvested quiet = Harvest({server.Origin() + "/"});
  EXPECT_EQ(quiet.out, "slow@example.com\n");
  EXPECT_EQ(quiet.err, "");
}

TEST_F(HarvestCommandTest, InputsOutputFormsAndExitStatuses) {
  SavedPages pages;
  const std::string a = pages.Add("a.html", "<p>a@b.c, A@B.C and x@y.z; a@b.c</p>");
  const std::string empty = pages.Add("empty.html", "<p>nothing</p>");
  // Read by its byte-order mark, as a fetched page without a Content-Type line would be.
  const std::string utf16 = pages.Add("utf16.txt", std::string("\xFF\xFEu\0@\0v\0.\0w\0", 12));
  const std::string missing = pages.Path("missing.html");
  // A saved page whose name starts with "-", read from the pages' directory.
  pages.Add("-odd.html", "odd@x.org");
  pages.Add("-u", "u@x.org, U@X.ORG");
  const WorkingDirectory inPages(pages.Dir());
  LoopbackHttpServer server;
  server.Serve("/page", {200, "text/html", "web@example.org"});
  const std::string url = server.Url("/page");
  const testing::ClosedPort closed = testing::UnusedPort();
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed.port()) + "/";
  const std::string refusedLine = "vantrel-harvest: " + refused +
                                  ": cannot connect to 127.0.0.1 port " +
                                  std::to_string(closed.port()) + ": Connection refused\n";
  const std::string aLines = "a@b.c\nA@B.C\nx@y.z\na@b.c\n";
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string input;  // standard input
    int exitCode;
    std::string out;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"saved page by path", {a}, "", 0, aLines, ""},
      {"saved page by file: URL", {"file://" + a}, "", 0, aLines, ""},
      {"file: URL with localhost and %XX",
       {"file://localhost" + pages.Path("a%2Ehtml")},
       "",
       0,
       aLines,
       ""},
      {"byte-order mark of a saved page", {utf16}, "", 0, "u@v.w\n", ""},
      {"standard input", {"-"}, "mail me@x.org", 0, "me@x.org\n", ""},
      {"a saved page cut at --max-bytes",
       {"--max-bytes", "15", a},
       "",
       0,
       "a@b.c\nA@B.C\n",
       "vantrel-harvest: the page was cut at 15 bytes (--max-bytes); addresses after that are not "
       "listed\n"},
      {"a saved page of --max-bytes is whole", {"--max-bytes", "37", a}, "", 0, aLines, ""},
      {"standard input cut at --max-bytes",
       {"--max-bytes", "13", "-"},
       "mail me@x.org and you@y.org",
       0,
       "me@x.org\n",
       "vantrel-harvest: the page was cut at 13 bytes (--max-bytes); addresses after that are not "
       "listed\n"},
      {"missing file",
       {missing},
       "",
       2,
       "",
       "vantrel-harvest: " + missing + ": No such file or directory\n"},
      {"file: URL of another host",
       {"file://elsewhere/a.html"},
       "",
       2,
       "",
       "vantrel-harvest: file://elsewhere/a.html: the file is on another host, elsewhere\n"},
      {"a page without addresses", {empty}, "", 1, "", std::string(kNoMatch) + "\n"},
      {"several inputs, in order, each named; one failed",
       {url, empty, a, missing},
       "",
       2,
       url + ":web@example.org\n" + a + ":a@b.c\n" + a + ":A@B.C\n" + a + ":x@y.z\n" + a +
           ":a@b.c\n",
       empty + ": " + kNoMatch + "\nvantrel-harvest: " + missing + ": No such file or directory\n"},
      {"-h leaves the names out", {"-h", url, a}, "", 0, "web@example.org\n" + aLines, ""},
      {"-h still names a failing input in its message",
       {"-h", refused, empty, a},
       "",
       2,
       aLines,
       refusedLine + empty + ": " + kNoMatch + "\n"},
      {"-- ends the options: a file named -odd.html",
       {"--", "-odd.html"},
       "",
       0,
       "odd@x.org\n",
       ""},
      {"after --, an option's name is an input",
       {"-c", "--", "-odd.html", "-u"},
       "",
       0,
       "-odd.html:1\n-u:2\n",
       ""},
      {"-H names a single input", {"-H", url}, "", 0, url + ":web@example.org\n", ""},
      {"-u keeps the first spelling", {"-u", a}, "", 0, "a@b.c\nx@y.z\n", ""},
      {"-c counts per input, 0 included",
       {"-c", a, empty, "-"},
       "",
       0,
       a + ":4\n" + empty + ":0\n-:0\n",
       ""},
      {"-cu counts each address once", {"-cu", a}, "", 0, "2\n", ""},
      {"-c of nothing", {"-c", empty}, "", 1, "0\n", ""},
      {"only failures",
       {missing, missing},
       "",
       2,
       "",
       "vantrel-harvest: " + missing + ": No such file or directory\nvantrel-harvest: " + missing +
           ": No such file or directory\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Harvested run = Harvest(row.args, row.input);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
  }
}

// Output that cannot be written fails the run with the system's reason, on a full disk and into
// a pipe whose reader has gone (the signal such a write raises ignored, as a shell pipeline may
// set it); so do the help and version texts.
TEST_F(HarvestCommandTest, AnOutputThatCannotBeWrittenFailsTheRun) {
  SavedPages pages;
  const std::string a = pages.Add("a.html", "a@b.c");
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &before), 0);
  struct Sink {
    const char* name;
    std::function<std::FILE*()> open;
    std::string reason;
  };
  const Sink sinks[] = {
      {"/dev/full", [] { return std::fopen("/dev/full", "w"); }, "No space left on device"},
      {"closed pipe",
       [] {
         int ends[2];
         if (pipe(ends) != 0) return static_cast<std::FILE*>(nullptr);
         close(ends[0]);
         return fdopen(ends[1], "w");
       },
       "Broken pipe"},
  };
  for (const Sink& sink : sinks) {
    SCOPED_TRACE(sink.name);
    std::vector<const char*> argv = {"vantrel-harvest", a.c_str()};
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    std::FILE* harvestOut = sink.open();
    ASSERT_NE(harvestOut, nullptr);
    Captured err;
    EXPECT_EQ(RunHarvestCommand(line.command(), harvestOut, err.File(), stdin), kExitTrouble);
    EXPECT_EQ(err.Text(), "vantrel-harvest: write error: " + sink.reason + "\n");
    std::fclose(harvestOut);

    std::FILE* helpOut = sink.open();
    ASSERT_NE(helpOut, nullptr);
    Captured helpErr;
    EXPECT_EQ(PrintAnswer(HarvestHelp(), helpOut, helpErr.File()), kExitTrouble);
    EXPECT_EQ(helpErr.Text(), "vantrel-harvest: write error: " + sink.reason + "\n");
    std::fclose(helpOut);
  }
  Captured out, err;
  EXPECT_EQ(PrintAnswer("vantrel-harvest 1.0\n", out.File(), err.File()), kExitFound);
  EXPECT_EQ(out.Text(), "vantrel-harvest 1.0\n");
  EXPECT_EQ(err.Text(), "");
  sigaction(SIGPIPE, &before, nullptr);
}

// A failed write ends the run: the inputs after it are not fetched.
TEST_F(HarvestCommandTest, AFailedWriteStopsTheInputsLeft) {
  testing::LoopbackServer server([](testing::Connection& connection, const std::string&) {
    connection.Send(testing::Response("HTTP/1.1 200 OK", "", "x@y.z"));
  });
  // More than a block of lines, so that the first input's lines are written before the second.
  SavedPages pages;
  std::string many;
  for (int i = 0; i < 10000; ++i) many += "u" + std::to_string(i) + "@example.com ";
  const std::string page = pages.Add("many.html", many);
  std::vector<const char*> argv = {"vantrel-harvest", page.c_str()};
  const std::string url = server.Origin() + "/";
  argv.push_back(url.c_str());
  const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  Captured err;
  EXPECT_EQ(RunHarvestCommand(line.command(), full, err.File(), stdin), kExitTrouble);
  std::fclose(full);
  EXPECT_EQ(server.Requests().size(), 0u);
  EXPECT_TRUE(err.Text().ends_with("vantrel-harvest: write error: No space left on device\n"))
      << err.Text();
}

// A page whose <meta> says GBK holds UTF-16LE text: read as GBK it ends at the first zero byte,
// read in the encoding given it shows its address.
TEST_F(HarvestCommandTest, TheEncodingGivenOverridesTheMeta) {
  SavedPages pages;
  const std::string page =
      pages.Add("meta.html", "<meta charset=\"gbk\">" + std::string("a\0@\0b\0.\0c\0", 10));
  const Harvested asMeta = Harvest({"-v", page});
  EXPECT_EQ(asMeta.exitCode, 1);
  EXPECT_EQ(asMeta.out, "");
  EXPECT_TRUE(asMeta.err.find("charset GBK (meta)") != std::string::npos) << asMeta.err;
  const Harvested given = Harvest({"-v", "--encoding", "UTF-16LE", page});
  EXPECT_EQ(given.exitCode, 0);
  EXPECT_EQ(given.out, "a@b.c\n");
  EXPECT_TRUE(given.err.starts_with("vantrel-harvest: " + page +
                                    ": file, 30 bytes, charset UTF-16LE (--encoding), searched "
                                    "through a conversion, 1 address, "))
      << given.err;
}

// The connect time-out covers the TLS handshake: a server that takes the connection and never
// answers the handshake is given up after the time the command line sets.
TEST_F(HarvestCommandTest, TheConnectTimeOutGivenEndsASilentHandshake) {
  testing::LoopbackServer silent(
      [](testing::Connection& connection, const std::string&) { connection.Stall(); });
  const std::string url = "https://127.0.0.1:" + std::to_string(silent.port()) + "/";
  const auto start = std::chrono::steady_clock::now();
  const Harvested run = Harvest({"--connect-timeout", "1", "-v", url});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(run.exitCode, 2);
  const std::string reason = "vantrel-harvest: cannot connect to 127.0.0.1 port " +
                             std::to_string(silent.port()) + ": no connection within 1 s\n";
  EXPECT_TRUE(run.err.starts_with(reason + "vantrel-harvest: " + url + ": no response, 0 bytes, "))
      << run.err;
}

// A trickle the low-speed rule ends is harvested as far as it arrived; the run failed.
TEST_F(HarvestCommandTest, TheLowSpeedRuleEndsATrickleWithWhatArrived) {
  FetchSettings settings;
  settings.lowSpeedWindow = std::chrono::seconds(2);
  SetFetchSettings(settings);
  testing::LoopbackServer server(testing::TricklingPage("slow@example.com"));
  const auto start = std::chrono::steady_clock::now();
  const Harvested run = Harvest({server.Origin() + "/"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "slow@example.com\n");
  const std::string said = "vantrel-harvest: the transfer from 127.0.0.1 port " +
                           std::to_string(server.port()) +
                           " was too slow: fewer than 1024 bytes a second for 2 s; the page was "
                           "cut at ";
  EXPECT_TRUE(run.err.starts_with(said)) << run.err;
  EXPECT_TRUE(run.err.ends_with(" bytes, addresses after that are not listed\n")) << run.err;
  // The outcome line counts the page as cut.
  const Harvested verbose = Harvest({"-v", server.Origin() + "/"});
  EXPECT_EQ(verbose.exitCode, 2);
  // At 16 bytes or a space or two later, as the seconds tick.
  EXPECT_NE(verbose.err.find("/: HTTP 200 OK, "), std::string::npos) << verbose.err;
  EXPECT_NE(verbose.err.find(" bytes (cut), "), std::string::npos) << verbose.err;
}

}  // namespace
}  // namespace vantrel
