// The programs as processes: how they end, what they print, and their exit codes.
#include <gtest/gtest.h>

#include <QProcess>
#include <string>
#include <vector>

#include "tests/net/loopback_http_server.h"

namespace vantrel {
namespace {

using testing::HttpResponse;
using testing::LoopbackHttpServer;

// The result of one finished run; exitCode stays -1 and both texts stay empty if the process never
// ran.
struct Outcome {
  int exitCode = -1;
  bool crashed = false;
  std::string out;
  std::string err;
};

// Runs `program` with `args` and waits up to 10 s for it to start and 60 s for it to end. The
// waits use EXPECT, not ASSERT, so a late or failed start is reported and the process state is
// still read and returned. Output is read only after the end, so both streams hold everything the
// program printed.
Outcome RunProgram(const char* program, const std::vector<std::string>& args) {
  QProcess process;
  QStringList arguments;
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  process.start(QString::fromUtf8(program), arguments);
  EXPECT_TRUE(process.waitForStarted(10000));
  EXPECT_TRUE(process.waitForFinished(60000));
  Outcome outcome;
  outcome.crashed = process.exitStatus() == QProcess::CrashExit;
  outcome.exitCode = process.exitCode();
  outcome.out = process.readAllStandardOutput().toStdString();
  outcome.err = process.readAllStandardError().toStdString();
  return outcome;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Closes the probe window while a harvest is still running, and checks that this is a quiet,
// normal end.
TEST(WindowProcessTest, ClosingTheWindowMidHarvestEndsWithZeroAndNoMessage) {
  LoopbackHttpServer server;
  server.Serve("/slow", HttpResponse{200, "text/html", "", true});
  QProcess process;
  process.start(QString::fromUtf8(VANTREL_WINDOW_PROBE),
                {QStringLiteral("close"), QString::fromStdString(server.Url("/slow"))});
  ASSERT_TRUE(process.waitForStarted(10000));
  // Close only once the harvest waits for its page.
  for (int waited = 0; server.Requests() == 0 && waited < 30000; waited += 10) {
    // A 10 ms wait that returns early if the probe ends. At most 3,000 of them cover the 30 s
    // limit.
    process.waitForFinished(10);
  }
  // Exactly one request shows the harvest reached the server and is now waiting, so the close
  // below lands mid-harvest.
  ASSERT_EQ(server.Requests(), 1);
  process.write("close\n");
  // Closing the write channel sends end of input after "close\n", so the probe's reader is not
  // left waiting for more.
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");  // no box was shown
}

TEST(WindowProcessTest, AFatalErrorShowsItsBoxAndEndsWith255) {
  // A fatal error raised on the worker thread and one raised on the GUI thread must end the same
  // way.
  for (const char* mode : {"fatal-worker", "fatal-gui"}) {
    SCOPED_TRACE(mode);
    const Outcome outcome = RunProgram(VANTREL_WINDOW_PROBE, {mode});
    EXPECT_FALSE(outcome.crashed);
    EXPECT_EQ(outcome.exitCode, 255);
    // The box's text goes to standard output and the message to standard error, so each is checked
    // in its own stream.
    EXPECT_TRUE(Contains(outcome.out, "box: 错误: ")) << outcome.out;
    EXPECT_TRUE(Contains(outcome.out, "测试用的致命错误")) << outcome.out;
    EXPECT_TRUE(Contains(outcome.err, "测试用的致命错误")) << outcome.err;
  }
}

TEST(WindowProcessTest, WithoutAUsableDisplayTheWindowProgramReportsAndEndsWith255) {
  struct Row {
    const char* name;
    const char* variable;  // set to `value`; the other display variables are removed
    const char* value;
  };
  const Row rows[] = {
      {"no display set", nullptr, nullptr},
      {"a display that cannot be reached", "DISPLAY", ":987"},
      {"an unknown platform", "QT_QPA_PLATFORM", "no-such-platform"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three display variables are removed first, so only the row's own variable decides the
    // display. The first row sets none of them.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
      environment.remove(QString::fromUtf8(name));
    }
    if (row.variable != nullptr) {
      environment.insert(QString::fromUtf8(row.variable), QString::fromUtf8(row.value));
    }
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(VANTREL_WINDOW_PROGRAM), {});
    ASSERT_TRUE(process.waitForFinished(30000));
    // A normal exit with 255 shows the program reported the failure itself rather than being
    // aborted.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);  // not the toolkit's abort
    EXPECT_EQ(process.exitCode(), 255);
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_TRUE(Contains(err, "载入启动窗口失败")) << err;
  }
}

TEST(HarvestCommandTest, PrintsAddressesOrSaysWhyNot) {
  LoopbackHttpServer server;
  server.Serve("/contact",
               {200, "text/html; charset=utf-8",
                "联系邮箱：admin@example.com, Sales@Shop.Example.com\nadmin@example.com"});
  server.Serve("/plain", {200, "text/html", "nothing to see"});
  const testing::ClosedPort closed = testing::UnusedPort();
  // An unreachable URL is built from a port reported as unused, so the connection is refused.
  const std::string unreachable = "http://127.0.0.1:" + std::to_string(closed.port()) + "/";
  // The command prints this same search message for a page without addresses, an unreachable host
  // and an empty URL. It does not say why.
  const std::string noMatch = "匹配失败，请检检查正则语句是否有误，数量：0\n";
  struct Row {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;  // expected part of standard error
  };
  // Exit codes: 0 when addresses were found, 1 when none were, 2 for bad arguments. Addresses come
  // out in page order, with repeats and their original case kept.
  const std::vector<Row> rows = {
      {"addresses",
       {server.Url("/contact")},
       0,
       "admin@example.com\nSales@Shop.Example.com\nadmin@example.com\n",
       ""},
      {"after --",
       {"--", server.Url("/contact")},
       0,
       "admin@example.com\nSales@Shop.Example.com\nadmin@example.com\n",
       ""},
      {"no address", {server.Url("/plain")}, 1, "", noMatch},
      {"unreachable", {unreachable}, 1, "", noMatch},
      {"empty URL", {""}, 1, "", noMatch},
      {"no URL", {}, 2, "", "usage: vantrel-harvest URL"},
      {"two URLs", {"a", "b"}, 2, "", "usage: vantrel-harvest URL"},
      {"unknown option", {"--fast", "a"}, 2, "", "usage: vantrel-harvest URL"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = RunProgram(VANTREL_HARVEST_PROGRAM, row.args);
    EXPECT_FALSE(outcome.crashed);
    EXPECT_EQ(outcome.exitCode, row.exitCode);
    EXPECT_EQ(outcome.out, row.out);
    // An empty expected `err` demands an empty stream; otherwise only the part is required.
    if (row.err.empty()) {
      EXPECT_EQ(outcome.err, "");
    } else {
      EXPECT_TRUE(Contains(outcome.err, row.err)) << outcome.err;
    }
  }
}

TEST(HarvestCommandTest, AnswersHelpAndVersion) {
  const Outcome help = RunProgram(VANTREL_HARVEST_PROGRAM, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(Contains(help.out, "usage: vantrel-harvest URL")) << help.out;
  EXPECT_EQ(help.err, "");
  const Outcome version = RunProgram(VANTREL_HARVEST_PROGRAM, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The macro's literal is joined to the others at compile time, so the whole line must match
  // exactly.
  EXPECT_EQ(version.out, "vantrel-harvest " VANTREL_VERSION "\n");
}

}  // namespace
}  // namespace vantrel
