// The Win32 window program from start to end: the main window centred on the screen, the message
// loop, and the end of the process when the window is closed.
#ifndef VANTREL_APP_WIN32_WINDOW_PROGRAM_H_
#define VANTREL_APP_WIN32_WINDOW_PROGRAM_H_

#include "app/win32/main_window.h"

namespace vantrel::win32 {

// Runs the window program and ends the process: exit code 0 once the user closes the window, at
// once, whatever harvests are still running (they are neither waited for nor told). The window
// speaks the language chosen from the user's UI language (window_language.h). When the
// window or one of its controls cannot be made, FatalError reports "载入启动窗口失败" in a box
// captioned "错误" and the process ends with exit code -1.
[[noreturn]] void RunWindowProgram(MainWindow::HarvestRoutine harvest);

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_WINDOW_PROGRAM_H_
