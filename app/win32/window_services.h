// The window services of the Win32 main window. Reads, writes and appends are private window
// messages sent to the main window, which its own thread handles one at a time while the caller
// waits (SendMessage), so none interleaves with another. A worker's append to the result box is
// queued instead and returns at once (see MainWindow::QueueAppend); it still reaches the box
// whole, in order, and before any later call is carried out. Message boxes are shown on the
// calling thread.
#ifndef VANTREL_APP_WIN32_WINDOW_SERVICES_H_
#define VANTREL_APP_WIN32_WINDOW_SERVICES_H_

#include <windows.h>

#include "app/seam/window_services.h"

namespace vantrel::win32 {

class MainWindow;

class Win32WindowServices final : public WindowServices {
 public:
  explicit Win32WindowServices(MainWindow& window);

  Text ReadControlText(Control control) override;
  void WriteControlText(Control control, const Text& text) override;
  void AppendControlText(Control control, const Text& text) override;
  int ShowMessage(const Text& message, int style, const std::optional<Text>& title) override;
  // FailureText (failure_text.h), in code page 936.
  Text FailureMessage(const HarvestFailure& failure) override;
  // WindowWords (window_language.h), in code page 936.
  Text Words(WindowText text) override;

 private:
  // Sends `message` to the window; a window that is gone is the fatal error "指定窗口尚未载入".
  void Send(UINT message, Control control, const void* argument);

  MainWindow& window_;
};

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_WINDOW_SERVICES_H_
