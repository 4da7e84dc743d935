// The window program driven from inside, for process tests. Every message box is written to
// standard output as "box: <caption>: <text>" and closed at once.
//
//   window_probe close URL     types URL, presses Start, and closes the window once a line
//                              arrives on standard input
//   window_probe fatal-worker  a worker thread raises a fatal error
//   window_probe fatal-gui     the GUI thread raises a fatal error
//   window_probe texts URL     writes "caption: ", "start: " and "about: " lines with the
//                              controls' texts, presses About, then harvests URL, and ends once
//                              the harvest's box has been shown
#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "app/qt/message_box.h"
#include "app/qt/window_program.h"
#include "app/seam/harvest_page.h"
#include "app/seam/start_thread.h"
#include "net/web_visit.h"
#include "text/codepage.h"

namespace {

// Writes "<name>: <text>" with the text of `control`.
void PrintControlText(vantrel::MainWindow& window, const char* name, vantrel::Control control) {
  const std::string text = vantrel::GbkToUtf8(vantrel::View(window.ControlText(control)));
  std::printf("%s: %s\n", name, text.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string mode = argv[1];
  const std::string url = argc > 2 ? argv[2] : "";
  vantrel::WebVisitGlobalInit();
  vantrel::SetMessageBoxObserver([mode](QMessageBox& box) {
    std::printf("box: %s: %s\n", box.windowTitle().toStdString().c_str(),
                box.text().toStdString().c_str());
    std::fflush(stdout);
    box.done(QMessageBox::Ok);
    // The About box, then the harvest's: the window program ends.
    static int boxes = 0;
    if (mode == "texts" && ++boxes == 2) {
      QMetaObject::invokeMethod(
          qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
  });
  vantrel::RunWindowProgram(argc, argv, &vantrel::HarvestPage, [&](vantrel::MainWindow& window) {
    static const vantrel::Text fatal = vantrel::GbkFromUtf8("测试用的致命错误");
    if (mode == "close") {
      window.SetControlText(vantrel::Control::kUrlBox, vantrel::GbkFromUtf8(url));
      static_cast<QAbstractButton*>(window.ControlWidget(vantrel::Control::kStart))->click();
      std::thread([&window] {
        char line[64];
        if (std::fgets(line, sizeof line, stdin) != nullptr) {
          QMetaObject::invokeMethod(
              &window, [&window] { window.close(); }, Qt::QueuedConnection);
        }
      }).detach();
    } else if (mode == "texts") {
      PrintControlText(window, "caption", vantrel::Control::kCaption);
      PrintControlText(window, "start", vantrel::Control::kStart);
      PrintControlText(window, "about", vantrel::Control::kAbout);
      QTimer::singleShot(0, &window, [&window, url] {
        // The About box is modal: the click returns once the observer has closed it.
        static_cast<QAbstractButton*>(window.ControlWidget(vantrel::Control::kAbout))->click();
        window.SetControlText(vantrel::Control::kUrlBox, vantrel::GbkFromUtf8(url));
        static_cast<QAbstractButton*>(window.ControlWidget(vantrel::Control::kStart))->click();
      });
    } else if (mode == "fatal-worker") {
      vantrel::StartThread([] { vantrel::FatalError(0, fatal); });
    } else if (mode == "fatal-gui") {
      QTimer::singleShot(0, &window, [] { vantrel::FatalError(0, fatal); });
    }
  });
}
