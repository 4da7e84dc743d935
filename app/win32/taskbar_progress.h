// The indeterminate progress of a window's taskbar button (ITaskbarList3), where the system offers
// it: Windows 7 and later with a taskbar. Elsewhere, under Wine for one, it does nothing and says
// so by its result. The window's thread needs COM (CoInitializeEx).
#ifndef VANTREL_APP_WIN32_TASKBAR_PROGRESS_H_
#define VANTREL_APP_WIN32_TASKBAR_PROGRESS_H_

#include <windows.h>

struct ITaskbarList3;

namespace vantrel::win32 {

class TaskbarProgress {
 public:
  explicit TaskbarProgress(HWND window) : window_(window) {}
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  // Shows the indeterminate progress on the window's button, or takes it away. False when the
  // system offers no such progress; nothing is shown then, and nothing else happens.
  bool Show(bool busy);

  // The taskbar made the window's button (again, after the shell restarted): the progress shown
  // is put back on it.
  void ButtonCreated();

  // The message by which the taskbar says it made a window's button ("TaskbarButtonCreated").
  static UINT ButtonCreatedMessage();

 private:
  bool Connect();

  HWND window_;
  ITaskbarList3* taskbar_ = nullptr;
  bool tried_ = false;
  bool busy_ = false;
};

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_TASKBAR_PROGRESS_H_
