/*
 * Shows indeterminate progress on the window's taskbar button through ITaskbarList3. Connect
 * creates that object at most once, and tried_ stops it from retrying after a failure. Show
 * records the wanted state before it connects, so ButtonCreated can put that state back on a newly
 * made button.
 */
#include "app/win32/taskbar_progress.h"

#include <shobjidl.h>

namespace vantrel::win32 {

TaskbarProgress::~TaskbarProgress() {
  if (taskbar_ != nullptr) taskbar_->Release();
}

UINT TaskbarProgress::ButtonCreatedMessage() {
  // The function-local static registers the name on the first call only.
  static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
  return message;
}

bool TaskbarProgress::Connect() {
  // Calls after the first return the outcome of that first attempt.
  if (taskbar_ != nullptr || tried_) return taskbar_ != nullptr;
  tried_ = true;
  ITaskbarList3* taskbar = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&taskbar)))) {
    return false;
  }
  // When HrInit fails, the object is released and taskbar_ stays null.
  if (FAILED(taskbar->HrInit())) {
    taskbar->Release();
    return false;
  }
  taskbar_ = taskbar;
  return true;
}

bool TaskbarProgress::Show(bool busy) {
  // The state is recorded even when no connection can be made.
  busy_ = busy;
  if (!Connect()) return false;
  return SUCCEEDED(
      taskbar_->SetProgressState(window_, busy ? TBPF_INDETERMINATE : TBPF_NOPROGRESS));
}

void TaskbarProgress::ButtonCreated() {
  // A new button shows no progress; one shown before it was made is put back.
  if (busy_) Show(true);
}

}  // namespace vantrel::win32
