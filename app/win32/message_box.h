// The message boxes of the Win32 front end: ShowMessage's box and the fatal error report.
#ifndef VANTREL_APP_WIN32_MESSAGE_BOX_H_
#define VANTREL_APP_WIN32_MESSAGE_BOX_H_

#include <optional>

#include "text/values.h"

namespace vantrel::win32 {

// The style a message box is shown with: `style` plus MB_TASKMODAL, unless `style` already asks
// for MB_SYSTEMMODAL. So 0 becomes 0x2000 and 16 becomes 0x2010.
unsigned MessageBoxStyle(int style);

// Shows `message` in a message box without owner window, on the calling thread, captioned `title`
// or, without one, the window's words for WindowText::kMessageTitle ("信息：" in Chinese), with
// MessageBoxStyle(style). Returns the button pressed once the box is
// closed. A task-modal box disables the windows of the calling thread alone, so a worker's box
// leaves the main window usable and a box shown by the window's own thread disables it.
int ShowMessageBox(const Text& message, int style, const std::optional<Text>& title);

// Makes FatalError show its report in a box captioned "错误" with the error icon, on the thread
// that raised it, before the process ends with exit code -1.
void InstallFatalErrorBox();

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_MESSAGE_BOX_H_
