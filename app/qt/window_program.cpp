#include "app/qt/window_program.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/qt/message_box.h"
#include "app/qt/window_language.h"
#include "text/codepage.h"

namespace vantrel {

namespace {

[[noreturn]] void WindowCannotBeCreated() {
  static const Text message = GbkFromUtf8("载入启动窗口失败");
  FatalError(0, message);
}

QtMessageHandler g_toolkitHandler = nullptr;

// While the application is being made, the toolkit ends the process with an abort when it finds
// no usable platform (no display set, a display that cannot be reached, an unknown platform
// plugin). Its own words still go out as a warning; then the window cannot be created.
void StartUpMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (g_toolkitHandler != nullptr) {
    g_toolkitHandler(type == QtFatalMsg ? QtWarningMsg : type, context, message);
  }
  if (type == QtFatalMsg) WindowCannotBeCreated();
}

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// True when nothing names a place to show the window: no X display, no Wayland display, no
// platform chosen for the toolkit (QT_QPA_PLATFORM, or -platform on the command line).
bool NoGraphicalSession(int argc, char** argv) {
  if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) return false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      return false;
    }
  }
  return true;
}

// Says so in one line, with the program that works without one, and ends with status 1.
[[noreturn]] void NeedsGraphicalSession() {
  const QString line = ConsoleWords(
      QT_TRANSLATE_NOOP("WindowProgram",
                        "vantrel：需要图形会话（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）；"
                        "没有图形会话时，请在命令行获取：vantrel-harvest 网址"));
  std::fprintf(stderr, "%s\n", line.toUtf8().constData());
  std::fflush(stderr);
  std::_Exit(1);
}

QApplication* MakeApplication(int& argc, char** argv) {
  g_toolkitHandler = qInstallMessageHandler(&StartUpMessageHandler);
  auto* application = new QApplication(argc, argv);
  qInstallMessageHandler(g_toolkitHandler);
  return application;
}

}  // namespace

void RunWindowProgram(int& argc, char** argv, MainWindow::HarvestRoutine harvest,
                      const std::function<void(MainWindow&)>& started) {
  // Before the toolkit starts, which would fill standard error with its platform's messages.
  if (NoGraphicalSession(argc, argv)) NeedsGraphicalSession();
  // The application lives until the process ends; it is never torn down, since harvests may
  // still be using the window when the user closes it.
  QApplication* application = MakeApplication(argc, argv);
  InstallWindowTranslation();
  InstallFatalErrorBox();
  application->setWindowIcon(QIcon(QStringLiteral(":/vantrel/vantrel.svg")));

  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) WindowCannotBeCreated();
  auto* window = new MainWindow(std::move(harvest));
  window->PlaceOnScreen(screen->geometry());
  window->SetOnClosed([] { QCoreApplication::exit(0); });
  window->show();
  if (started) started(*window);

  const int code = QApplication::exec();
  // Nothing is torn down: running harvests end with the process, wherever they stand.
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace vantrel
