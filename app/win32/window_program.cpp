#include "app/win32/window_program.h"

#include <cstdio>
#include <utility>

#include "app/win32/message_box.h"
#include "app/win32/window_language.h"
#include "text/codepage.h"

namespace vantrel::win32 {

void RunWindowProgram(MainWindow::HarvestRoutine harvest) {
  InstallFatalErrorBox();
  WindowLanguage();  // chosen once, before any text is shown
  // The window lives until the process ends; it is never torn down, since harvests may still be
  // using it when the user closes it.
  auto* window = new MainWindow(std::move(harvest));
  if (!window->Create()) {
    static const Text message = GbkFromUtf8("载入启动窗口失败");
    FatalError(0, message);
  }
  ShowWindow(window->Window(), SW_SHOW);
  UpdateWindow(window->Window());
  SetFocus(window->ControlWindow(kFirstFocus));

  MSG message;
  int code = 0;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      code = static_cast<int>(message.wParam);
      break;
    }
    if (got == -1) break;
    // Tab and Shift+Tab move between the four tab stops.
    if (IsWindow(window->Window()) && IsDialogMessageW(window->Window(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Nothing is torn down: running harvests end with the process, wherever they stand.
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(code));
}

}  // namespace vantrel::win32
