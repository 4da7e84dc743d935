// The main window of the Win32 front end, built from the window description
// (app/seam/window_description.h): the caption, About, the result box, the URL box and Start in
// that stacking order. Start runs one harvest on a new thread per press; while any runs, the
// window shows the busy-in-the-background cursor and its taskbar button the indeterminate progress
// (where the system offers it). About shows the author credit. Neither button is ever the default
// button: Enter presses none of them, and none is drawn as the default.
//
// Other threads reach the controls through private messages that the window's own thread handles
// one at a time (see window_services.h).
#ifndef VANTREL_APP_WIN32_MAIN_WINDOW_H_
#define VANTREL_APP_WIN32_MAIN_WINDOW_H_

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/seam/window_description.h"
#include "app/seam/window_handlers.h"
#include "app/win32/base_window.h"
#include "app/win32/caption_label.h"
#include "app/win32/taskbar_progress.h"
#include "app/win32/window_dpi.h"

namespace vantrel::win32 {

// The private messages by which any thread reaches the controls. wParam is the Control; lParam
// points at the caller's Text (filled for a read, taken for a write or an append). The window
// answers 1; a window that is gone answers nothing, and SendMessage gives 0.
inline constexpr UINT kReadControlMessage = WM_APP + 1;
inline constexpr UINT kWriteControlMessage = WM_APP + 2;
inline constexpr UINT kAppendControlMessage = WM_APP + 3;
// Posted: takes the appends queued by workers into the result box.
inline constexpr UINT kFlushAppendsMessage = WM_APP + 4;
// Posted: a harvest started or ended; the window shows whether any runs.
inline constexpr UINT kHarvestsChangedMessage = WM_APP + 5;

// The child-window identifier of `control`.
int ControlId(Control control);

class MainWindow final : public BaseWindow<MainWindow>, public ControlTexts {
 public:
  using HarvestRoutine = vantrel::HarvestRoutine;

  explicit MainWindow(HarvestRoutine harvest);
  ~MainWindow() override;

  // Creates the window, centred on the primary screen, and its five controls; it is not shown
  // yet. False when the window or any control cannot be made. The window and its controls are
  // the description's sizes scaled by the window's DPI; at 96 DPI they are the description's.
  bool Create();

  // The services for this window, callable from any thread.
  WindowServices& Services();

  HWND ControlWindow(Control control) const;

  // The DPI the window is laid out for.
  int Dpi() const { return dpi_; }

  // The click handlers of Start and About.
  void OnStartClicked();
  void OnAboutClicked();

  // ControlText, SetControlText and AppendToControl (window_handlers.h): the window's own thread
  // only.

  // True on the window's own thread.
  bool OnWindowThread() const;

  // Whether the window shows that harvests run (its thread's view: it follows the harvests'
  // starts and ends as the window handles their messages).
  bool ShowsBusy() const { return showsBusy_; }

  // Any thread: queues `text` to be joined to the end of the result box and returns without
  // waiting. Queued texts reach the box whole and in the order they were queued, one insertion per
  // batch, before any later read, write or append is carried out. False when the window is gone.
  bool QueueAppend(const Text& text);

 private:
  friend class BaseWindow<MainWindow>;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool CreateControls();
  HWND CreateControl(const ControlDescription& description);
  void OnDpiChanged(int dpi, const RECT& suggested);
  void AnnotateForScreenReaders();
  void OnFlushRequested();
  void ShowRunningHarvests();
  bool OnSetCursor(HWND under, int hitTest);
  Text ReadText(Control control) override;
  void WriteText(Control control, const Text& text) override;
  void InsertAtEnd(std::string_view gbk) override;

  HarvestRoutine harvest_;
  std::unique_ptr<WindowServices> services_;
  std::shared_ptr<RunningHarvests> running_;
  std::unique_ptr<TaskbarProgress> taskbar_;
  bool showsBusy_ = false;
  int dpi_ = 96;
  std::unique_ptr<GuiFont> guiFont_;
  CaptionLabel label_;              // the caption (标签1) paints itself
  std::array<HWND, 5> controls_{};  // by Control
  HWND resultBox_ = nullptr;        // the result box (超级编辑框1)
  DWORD lastInsertTick_ = 0;
  // Kept here so that a worker's append asks the system nothing about the window.
  DWORD windowThread_ = 0;
  std::atomic<bool> alive_{false};
  static constexpr UINT_PTR kFlushTimer = 1;
  static constexpr DWORD kFlushIntervalMs = 30;
};

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_MAIN_WINDOW_H_
