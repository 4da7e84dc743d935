// vantrel as a process: how it ends, with and without a display, and after a fatal error; the
// language it speaks in the locale the environment names.
#include <gtest/gtest.h>

#include <QProcess>
#include <string>

#include "tests/app/run_program.h"
#include "tests/net/loopback_http_server.h"

namespace vantrel {
namespace {

using testing::Contains;
using testing::EnvironmentChanges;
using testing::HttpResponse;
using testing::InLocale;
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

// The window's caption, its buttons, the About box and the no-address message in the language the
// environment names: English for English, the described Chinese for Chinese, the C locale and a
// language without a translation. LANGUAGE goes before the locale, except under C, as gettext has
// it.
TEST(WindowProcessTest, TheWindowSpeaksTheUsersLanguage) {
  LoopbackHttpServer server;
  server.Serve("/none", HttpResponse{200, "text/html", "<p>no address here</p>"});
  const std::string english =
      "caption: URL\nstart: Start\nabout: About\n"
      "box: Information: Vantrel is written by the Vantrel team.  "
      "Website: https://vantrel.example.org  E-mail: team@vantrel.example.org\n"
      "box: Information: No e-mail address was found on this page.\n";
  const std::string described =
      "caption: 网址\nstart: 开始获取\nabout: 关于作者\n"
      "box: 信息：: Vantrel 由 Vantrel 开发组编写　网站：https://vantrel.example.org　"
      "联系邮箱：team@vantrel.example.org\n"
      "box: 信息：: 匹配失败，请检检查正则语句是否有误，数量：0\n";
  struct Row {
    const char* name;
    EnvironmentChanges environment;
    const std::string& expected;
  } const rows[] = {
      {"English", InLocale("en_US.UTF-8"), english},
      {"Chinese", InLocale("zh_CN.UTF-8"), described},
      {"the C locale", InLocale("C"), described},
      {"POSIX", InLocale("POSIX"), described},
      {"a language without a translation", InLocale("de_DE.UTF-8"), described},
      {"English after it in LANGUAGE", InLocale("de_DE.UTF-8", "de:en"), english},
      {"LANGUAGE under C", InLocale("C", "en"), described},
      {"only LANG",
       {{"LC_ALL", std::nullopt},
        {"LANGUAGE", std::nullopt},
        {"LC_MESSAGES", std::nullopt},
        {"LANG", "en_GB.UTF-8"}},
       english},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome =
        RunProgram(VANTREL_WINDOW_PROBE, {"texts", server.Url("/none")}, "", row.environment);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, row.expected);
  }
}

// Without any display the program says so in one line, before the toolkit starts (none of its
// platform messages), points to the command line and ends with status 1. The line is English, as
// the command line speaks, unless the locale is Chinese.
TEST(WindowProcessTest, WithoutAGraphicalSessionTheWindowProgramSaysSoInOneLineAndEndsWith1) {
  const std::string english =
      "vantrel: needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); "
      "without one, harvest from the command line: vantrel-harvest URL\n";
  struct Row {
    const char* name;
    EnvironmentChanges environment;  // beside the display variables removed
    std::string expected;
  };
  const Row rows[] = {
      {"no display variable", InLocale("C"), english},
      {"an empty DISPLAY", {{"DISPLAY", ""}}, english},
      {"an empty WAYLAND_DISPLAY", {{"WAYLAND_DISPLAY", ""}}, english},
      {"an English locale", InLocale("en_US.UTF-8"), english},
      {"a language without a translation", InLocale("de_DE.UTF-8"), english},
      {"a Chinese locale", InLocale("zh_CN.UTF-8"),
       "vantrel：需要图形会话（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）；"
       "没有图形会话时，请在命令行获取：vantrel-harvest 网址\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EnvironmentChanges environment = InLocale("C");
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
      environment.emplace_back(name, std::nullopt);
    }
    environment.insert(environment.end(), row.environment.begin(), row.environment.end());
    const Outcome outcome = RunProgram(VANTREL_WINDOW_PROGRAM, {}, "", environment);
    EXPECT_FALSE(outcome.crashed);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, row.expected);
    EXPECT_EQ(outcome.out, "");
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
