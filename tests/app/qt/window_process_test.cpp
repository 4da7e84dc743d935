// vantrel as a process: how it ends, with and without a display, and after a fatal error.
#include <gtest/gtest.h>

#include <QProcess>
#include <string>

#include "tests/app/run_program.h"
#include "tests/net/loopback_http_server.h"

namespace vantrel {
namespace {

using testing::Contains;
using testing::HttpResponse;
using testing::LoopbackHttpServer;
using testing::Outcome;
using testing::RunProgram;

TEST(WindowProcessTest, ClosingTheWindowMidHarvestEndsWithZeroAndNoMessage) {
  LoopbackHttpServer server;
  server.Serve("/slow", HttpResponse{200, "text/html", "", true});
  QProcess process;
  process.start(QString::fromUtf8(VANTREL_WINDOW_PROBE),
                {QStringLiteral("close"), QString::fromStdString(server.Url("/slow"))});
  ASSERT_TRUE(process.waitForStarted(10000));
  // Close only once the harvest waits for its page.
  for (int waited = 0; server.Requests() == 0 && waited < 30000; waited += 10) {
    process.waitForFinished(10);
  }
  ASSERT_EQ(server.Requests(), 1);
  process.write("close\n");
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");  // no box was shown
}

TEST(WindowProcessTest, AFatalErrorShowsItsBoxAndEndsWith255) {
  for (const char* mode : {"fatal-worker", "fatal-gui"}) {
    SCOPED_TRACE(mode);
    const Outcome outcome = RunProgram(VANTREL_WINDOW_PROBE, {mode});
    EXPECT_FALSE(outcome.crashed);
    EXPECT_EQ(outcome.exitCode, 255);
    EXPECT_TRUE(Contains(outcome.out, "box: 错误: ")) << outcome.out;
    EXPECT_TRUE(Contains(outcome.out, "测试用的致命错误")) << outcome.out;
    EXPECT_TRUE(Contains(outcome.err, "测试用的致命错误")) << outcome.err;
  }
}

// Without any display the program says so in one line, before the toolkit starts (none of its
// platform messages), points to the command line and ends with status 1.
TEST(WindowProcessTest, WithoutAGraphicalSessionTheWindowProgramSaysSoInOneLineAndEndsWith1) {
  struct Row {
    const char* name;
    const char* variable;  // set to "" (or left out), beside the other display variables removed
  };
  const Row rows[] = {
      {"no display variable", nullptr},
      {"an empty DISPLAY", "DISPLAY"},
      {"an empty WAYLAND_DISPLAY", "WAYLAND_DISPLAY"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
      environment.remove(QString::fromUtf8(name));
    }
    if (row.variable != nullptr) environment.insert(QString::fromUtf8(row.variable), QString());
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(VANTREL_WINDOW_PROGRAM), {});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(err,
              "vantrel: needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); "
              "without one, harvest from the command line: vantrel-harvest URL\n");
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");
  }
}

// A display or platform that is named but cannot be used is the fatal error of a window that
// cannot be created.
TEST(WindowProcessTest, WithoutAUsableDisplayTheWindowProgramReportsAndEndsWith255) {
  struct Row {
    const char* name;
    const char* variable;  // set to `value`; the other display variables are removed
    const char* value;
  };
  const Row rows[] = {
      {"a display that cannot be reached", "DISPLAY", ":987"},
      {"an unknown platform", "QT_QPA_PLATFORM", "no-such-platform"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
      environment.remove(QString::fromUtf8(name));
    }
    if (row.variable != nullptr) {
      environment.insert(QString::fromUtf8(row.variable), QString::fromUtf8(row.value));
    }
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(VANTREL_WINDOW_PROGRAM), {});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);  // not the toolkit's abort
    EXPECT_EQ(process.exitCode(), 255);
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_TRUE(Contains(err, "载入启动窗口失败")) << err;
  }
}

}  // namespace
}  // namespace vantrel
