/*
 * Sets up the shared Qt test scaffolding: a global test environment creates one QApplication
 * before any test and destroys it after the last. WaitFor and ClickThroughWindowSystem let tests
 * poll while the event loop keeps running and click the way a user would. BoxRecorder hooks every
 * message box through one observer, records it under a mutex, then closes it at once or keeps it
 * until CloseOpenBoxes. EnglishWindow installs an English translator for its own lifetime.
 */
#include "tests/app/qt/qt_application.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <memory>

#include "app/qt/message_box.h"
#include "app/qt/window_language.h"

namespace vantrel::testing {
namespace {

class QtEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static because QApplication keeps references to argc and argv, which must outlive it.
    static int argc = 1;
    static char name[] = "vantrel_app_test";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    // Each pass handles events for at most 10 ms and then sleeps 1 ms, so polling does not spin; a
    // condition already true returns before any timeout check.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

void ClickThroughWindowSystem(QWidget* target) {
  QWidget* top = target->window();
  // The centre is mapped into the top-level window's coordinates and sent to its window handle, so
  // Qt's modal blocking decides delivery.
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    target->mapTo(top, target->rect().center()));
}

BoxRecorder::BoxRecorder() {
  SetMessageBoxObserver([this](QMessageBox& box) {
    SeenBox seen{box.text(), box.windowTitle(), box.icon(), box.windowModality(),
                 QApplication::activeModalWidget() == &box};
    bool keep = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(seen);
      // Read under the same lock as the record, so each box follows the KeepOpen setting current
      // when it appeared.
      keep = keepOpen_;
      if (keep) open_.emplace_back(&box);
    }
    if (!keep) box.done(QMessageBox::Ok);
  });
}

BoxRecorder::~BoxRecorder() {
  CloseOpenBoxes();
  SetMessageBoxObserver({});
}

std::vector<SeenBox> BoxRecorder::Seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

std::size_t BoxRecorder::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_.size();
}

void BoxRecorder::KeepOpen(bool keep) {
  std::lock_guard<std::mutex> lock(mutex_);
  keepOpen_ = keep;
}

std::vector<QMessageBox*> BoxRecorder::OpenBoxes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<QMessageBox*> boxes;
  // QPointer turns null once a box is deleted, and hidden boxes are skipped.
  for (const QPointer<QMessageBox>& box : open_) {
    if (box && box->isVisible()) boxes.push_back(box.data());
  }
  return boxes;
}

void BoxRecorder::CloseOpenBoxes() {
  std::vector<QPointer<QMessageBox>> boxes;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken out under the lock but closed outside it; a box deleted meanwhile is skipped.
    boxes.swap(open_);
  }
  for (const QPointer<QMessageBox>& box : boxes) {
    if (box) box->done(QMessageBox::Ok);
  }
}

EnglishWindow::EnglishWindow() {
  const bool loaded =
      LoadWindowTranslation(translator_, QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_TRUE(loaded) << "the English translation is built in";
  if (loaded) QCoreApplication::installTranslator(&translator_);
}

EnglishWindow::~EnglishWindow() { QCoreApplication::removeTranslator(&translator_); }

}  // namespace vantrel::testing
