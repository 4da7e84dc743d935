/*
 * Carries the window services to the main window as private messages, turning any send the window
 * does not answer with 1 into a fatal error; result-box appends from other threads go to the
 * window's queue instead. Texts that the window's side words in UTF-16 are handed back in code
 * page 936.
 */
#include "app/win32/window_services.h"

#include "app/win32/failure_text.h"
#include "app/win32/main_window.h"
#include "app/win32/message_box.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_language.h"
#include "text/codepage.h"

namespace vantrel::win32 {
namespace {

[[noreturn]] void WindowIsGone() {
  static const Text message = GbkFromUtf8("指定窗口尚未载入");
  FatalError(0, message);
}

}  // namespace

Win32WindowServices::Win32WindowServices(MainWindow& window) : window_(window) {}

// SendMessageW returns only once the window's thread has handled the message, so `argument` may
// point at the caller's local, such as ReadControlText's result; only the handler's 1 counts as
// done.
void Win32WindowServices::Send(UINT message, Control control, const void* argument) {
  HWND target = window_.Window();
  if (target == nullptr || SendMessageW(target, message, static_cast<WPARAM>(control),
                                        reinterpret_cast<LPARAM>(argument)) != 1) {
    WindowIsGone();
  }
}

Text Win32WindowServices::ReadControlText(Control control) {
  Text result;
  Send(kReadControlMessage, control, &result);
  return result;
}

void Win32WindowServices::WriteControlText(Control control, const Text& text) {
  Send(kWriteControlMessage, control, &text);
}

void Win32WindowServices::AppendControlText(Control control, const Text& text) {
  // A worker's appends to the result box are queued and taken in by the window's thread in
  // batches, so a harvest does not wait for the window once per address.
  if (control == Control::kResultBox && !window_.OnWindowThread()) {
    // A refused queueing counts as the window being gone, the same fatal error a failed send
    // gives.
    if (!window_.QueueAppend(text)) WindowIsGone();
    return;
  }
  Send(kAppendControlMessage, control, &text);
}

int Win32WindowServices::ShowMessage(const Text& message, int style,
                                     const std::optional<Text>& title) {
  return ShowMessageBox(message, style, title);
}

Text Win32WindowServices::FailureMessage(const HarvestFailure& failure) {
  return TextFromWide(FailureText(failure));
}

Text Win32WindowServices::Words(WindowText text) { return TextFromWide(WindowWords(text)); }

}  // namespace vantrel::win32
