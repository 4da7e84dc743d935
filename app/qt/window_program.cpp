#include "app/qt/window_program.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/qt/message_box.h"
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

QApplication* MakeApplication(int& argc, char** argv) {
  g_toolkitHandler = qInstallMessageHandler(&StartUpMessageHandler);
  auto* application = new QApplication(argc, argv);
  qInstallMessageHandler(g_toolkitHandler);
  return application;
}

}  // namespace

void RunWindowProgram(int& argc, char** argv, MainWindow::HarvestRoutine harvest,
                      const std::function<void(MainWindow&)>& started) {
  // The application lives until the process ends; it is never torn down, since harvests may
  // still be using the window when the user closes it.
  QApplication* application = MakeApplication(argc, argv);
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
