// The command line's runner in this process: its inputs (URLs, saved pages, standard input), its
// output forms, its exit statuses, and the low-speed rule through the fetch-settings seam.
#include "app/cli/harvest_command.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/fetch_settings.h"
#include "net/web_visit.h"
#include "tests/app/endless_page.h"
#include "tests/net/loopback_http_server.h"
#include "tests/net/loopback_server.h"

namespace vantrel {
namespace {

using testing::LoopbackHttpServer;

const char kNoMatch[] = "匹配失败，请检检查正则语句是否有误，数量：0";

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

// Parses `args` as the command line and runs it with `input` on standard input.
Harvested Harvest(const std::vector<std::string>& args, const std::string& input = "") {
  std::vector<const char*> argv = {"vantrel-harvest"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(line.action(), CommandLine::Action::kHarvest) << line.error();
  Captured out, err, in;
  std::fwrite(input.data(), 1, input.size(), in.File());
  std::rewind(in.File());
  Harvested run;
  run.exitCode = RunHarvestCommand(line.command(), out.File(), err.File(), in.File());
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

class HarvestCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WebVisitGlobalInit();
    SetFetchSettings(FetchSettings{});
  }
  void TearDown() override { SetFetchSettings(FetchSettings{}); }
};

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
       1,
       "",
       "vantrel-harvest: " + missing + ": No such file or directory\n"},
      {"file: URL of another host",
       {"file://elsewhere/a.html"},
       "",
       1,
       "",
       "vantrel-harvest: file://elsewhere/a.html: the file is on another host, elsewhere\n"},
      {"a page without addresses", {empty}, "", 1, "", std::string(kNoMatch) + "\n"},
      {"several inputs, in order, each named",
       {url, empty, a, missing},
       "",
       0,
       url + ":web@example.org\n" + a + ":a@b.c\n" + a + ":A@B.C\n" + a + ":x@y.z\n" + a +
           ":a@b.c\n",
       empty + ": " + kNoMatch + "\nvantrel-harvest: " + missing + ": No such file or directory\n"},
      {"-h leaves the names out", {"-h", url, a}, "", 0, "web@example.org\n" + aLines, ""},
      {"-h still names a failing input in its message",
       {"-h", refused, empty, a},
       "",
       0,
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
       1,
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

// Addresses that cannot be written fail the run, and it says so: on a full disk, and into a pipe
// whose reader has gone (the signal such a write raises ignored, as a shell pipeline may set it).
TEST_F(HarvestCommandTest, AnOutputThatCannotBeWrittenFailsTheRun) {
  SavedPages pages;
  const std::string a = pages.Add("a.html", "a@b.c");
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &before), 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  struct Sink {
    const char* name;
    std::FILE* file;
  };
  const Sink sinks[] = {{"/dev/full", std::fopen("/dev/full", "w")},
                        {"closed pipe", fdopen(ends[1], "w")}};
  for (const Sink& sink : sinks) {
    SCOPED_TRACE(sink.name);
    ASSERT_NE(sink.file, nullptr);
    std::vector<const char*> argv = {"vantrel-harvest", a.c_str()};
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    Captured err;
    EXPECT_NE(RunHarvestCommand(line.command(), sink.file, err.File(), stdin), kExitFound);
    EXPECT_EQ(err.Text(), "vantrel-harvest: cannot write the addresses\n");
    std::fclose(sink.file);
  }
  sigaction(SIGPIPE, &before, nullptr);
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
  EXPECT_EQ(run.exitCode, 1);
  const std::string reason = "vantrel-harvest: cannot connect to 127.0.0.1 port " +
                             std::to_string(silent.port()) + ": no connection within 1 s\n";
  EXPECT_TRUE(run.err.starts_with(reason + "vantrel-harvest: " + url + ": no response, 0 bytes, "))
      << run.err;
}

TEST_F(HarvestCommandTest, TheLowSpeedRuleEndsATrickle) {
  FetchSettings settings;
  settings.lowSpeedWindow = std::chrono::seconds(2);
  SetFetchSettings(settings);
  testing::LoopbackServer server(testing::TricklingPage("slow@example.com"));
  const auto start = std::chrono::steady_clock::now();
  const Harvested run = Harvest({server.Origin() + "/"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vantrel-harvest: the transfer from 127.0.0.1 port " +
                         std::to_string(server.port()) +
                         " was too slow: fewer than 1024 bytes a second for 2 s\n");
}

}  // namespace
}  // namespace vantrel
