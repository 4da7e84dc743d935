// The main window of the Win32 front end: a fixed-border window captioned "Vantrel", 462 × 394
// outside, centred on the screen, holding 标签1, 按钮2, 超级编辑框1, 编辑框1 and 按钮1 in that
// stacking order. Start runs one harvest on a new thread per press; About shows the author credit.
//
// Other threads reach the controls through private messages that the window's own thread handles
// one at a time (see window_services.h).
#ifndef VANTREL_APP_WIN32_MAIN_WINDOW_H_
#define VANTREL_APP_WIN32_MAIN_WINDOW_H_

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/append_queue.h"
#include "app/win32/base_window.h"
#include "app/win32/caption_label.h"
#include "app/window_services.h"

namespace vantrel::win32 {

// The outer size of the window, frame and caption bar included.
inline constexpr int kWindowWidth = 462;
inline constexpr int kWindowHeight = 394;

struct Origin {
  int left;
  int top;
};

// Where the outer rectangle starts on a screen of the given size: ((width − 462) / 2,
// (height − 394) / 2), each division truncated toward zero.
Origin CentredOrigin(int screenWidth, int screenHeight);

// The private messages by which any thread reaches the controls. wParam is the Control; lParam
// points at the caller's Text (filled for a read, taken for a write or an append). The window
// answers 1; a window that is gone answers nothing, and SendMessage gives 0.
inline constexpr UINT kReadControlMessage = WM_APP + 1;
inline constexpr UINT kWriteControlMessage = WM_APP + 2;
inline constexpr UINT kAppendControlMessage = WM_APP + 3;
// Posted: takes the appends queued by workers into the result box.
inline constexpr UINT kFlushAppendsMessage = WM_APP + 4;

// The child-window identifier of `control`.
int ControlId(Control control);

class MainWindow final : public BaseWindow<MainWindow> {
 public:
  // What one press of Start runs on its new thread.
  using HarvestRoutine = std::function<void(WindowServices&)>;

  explicit MainWindow(HarvestRoutine harvest);
  ~MainWindow() override;

  // Creates the window, centred on the primary screen, and its five controls; it is not shown
  // yet. False when the window or any control cannot be made.
  bool Create();

  // The services for this window, callable from any thread.
  WindowServices& Services();

  HWND ControlWindow(Control control) const;

  // The click handlers of 按钮1 and 按钮2.
  void OnStartClicked();
  void OnAboutClicked();

  // The window's own thread only: the whole text of a control (the result box's line breaks as
  // "\r\n"), replacing it, and joining a text to its end in time proportional to that text. Each
  // first takes in the appends queued so far, so it sees them and keeps their order.
  Text ControlText(Control control);
  void SetControlText(Control control, const Text& text);
  void AppendToControl(Control control, const Text& text);

  // True on the window's own thread.
  bool OnWindowThread() const;

  // Any thread: queues `text` to be joined to the end of 超级编辑框1 and returns without waiting.
  // Queued texts reach the box whole and in the order they were queued, one insertion per batch,
  // before any later read, write or append is carried out. False when the window is gone.
  bool QueueAppend(const Text& text);

 private:
  friend class BaseWindow<MainWindow>;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool CreateControls();
  bool CreateResultBox();
  void SetUpResultBox();
  void OnFlushRequested();
  void FlushQueuedAppends();
  void InsertAtEnd(std::string_view gbk);

  HarvestRoutine harvest_;
  std::unique_ptr<WindowServices> services_;
  CaptionLabel label_;          // 标签1
  HWND aboutButton_ = nullptr;  // 按钮2
  HWND resultBox_ = nullptr;    // 超级编辑框1
  HWND urlBox_ = nullptr;       // 编辑框1
  HWND startButton_ = nullptr;  // 按钮1
  AppendQueue queued_;          // workers' appends waiting for the window's thread
  DWORD lastInsertTick_ = 0;
  // Kept here so that a worker's append asks the system nothing about the window.
  DWORD windowThread_ = 0;
  std::atomic<bool> alive_{false};
  static constexpr UINT_PTR kFlushTimer = 1;
  static constexpr DWORD kFlushIntervalMs = 30;
};

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_MAIN_WINDOW_H_
