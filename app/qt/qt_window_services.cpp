#include "app/qt/qt_window_services.h"

#include <QMetaObject>
#include <QThread>
#include <utility>

#include "app/qt/failure_text.h"
#include "app/qt/main_window.h"
#include "app/qt/message_box.h"
#include "app/qt/qt_text.h"
#include "app/qt/window_words.h"
#include "text/codepage.h"

namespace vantrel {

QtWindowServices::QtWindowServices(MainWindow* window) : window_(window) {}

template <class F>
void QtWindowServices::OnGuiThread(F&& work) {
  MainWindow* window = window_.data();
  if (window == nullptr) {
    static const Text message = GbkFromUtf8("指定窗口尚未载入");
    FatalError(0, message);
  }
  if (QThread::currentThread() == window->thread()) {
    work(*window);
    return;
  }
  QMetaObject::invokeMethod(
      window, [window, &work] { work(*window); }, Qt::BlockingQueuedConnection);
}

Text QtWindowServices::ReadControlText(Control control) {
  Text result;
  OnGuiThread([&](MainWindow& window) { result = window.ControlText(control); });
  return result;
}

void QtWindowServices::WriteControlText(Control control, const Text& text) {
  OnGuiThread([&](MainWindow& window) { window.SetControlText(control, text); });
}

void QtWindowServices::AppendControlText(Control control, const Text& text) {
  // A worker's appends to the result box are queued and taken in by the GUI thread in batches, so
  // a harvest does not wait for the window once per address; every other call takes them in first.
  MainWindow* target = window_.data();
  if (control == Control::kResultBox && target != nullptr &&
      QThread::currentThread() != target->thread()) {
    target->QueueAppend(text);
    return;
  }
  OnGuiThread([&](MainWindow& window) { window.AppendToControl(control, text); });
}

int QtWindowServices::ShowMessage(const Text& message, int style,
                                  const std::optional<Text>& title) {
  const QString caption = title ? QStringFromText(*title) : WindowWords(WindowText::kMessageTitle);
  // The window owns a box shown on its own thread; a worker's box has no owner.
  const bool onGuiThread = window_ != nullptr && QThread::currentThread() == window_->thread();
  return ShowMessageBox(QStringFromText(message), caption, style,
                        onGuiThread ? window_.data() : nullptr);
}

Text QtWindowServices::FailureMessage(const HarvestFailure& failure) {
  return TextFromQString(FailureText(failure));
}

Text QtWindowServices::Words(WindowText text) { return TextFromQString(WindowWords(text)); }

}  // namespace vantrel
