#include "app/win32/main_window.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <utility>

#include "app/win32/accessible_names.h"
#include "app/win32/app_icon.h"
#include "app/win32/result_box.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_language.h"
#include "app/win32/window_services.h"

namespace vantrel::win32 {
namespace {

constexpr wchar_t kClassName[] = L"VantrelMainWindow";
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_CLIPCHILDREN;
constexpr DWORD kButtonStyle =
    WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL;

HMENU IdOf(Control control) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control)));
}

HWND MakeChild(const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle,
               const ControlDescription& description, HWND parent, int dpi) {
  const ControlRect r = ScaleForDpi(description.rect, dpi);
  return CreateWindowExW(exStyle, className, text.c_str(), style, r.left, r.top, r.width, r.height,
                         parent, IdOf(description.control), GetModuleHandleW(nullptr), nullptr);
}

// The window's outer rectangle at `dpi`, centred on the primary screen (its whole size).
ControlRect CentredOuterRect(int dpi) {
  const Origin origin =
      CentredOriginAtDpi(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), dpi);
  return {origin.left, origin.top, ScaleForDpi(kWindowWidth, dpi), ScaleForDpi(kWindowHeight, dpi)};
}

// The control's caption in the window's language; none for the boxes.
std::wstring CaptionOf(const ControlDescription& description) {
  return description.caption ? WindowWords(*description.caption) : std::wstring();
}

// A push button that never becomes the default button. The dialog keys (IsDialogMessage) make a
// push button that takes the focus the default one, drawn with the default's frame and left so
// once the focus moves on to a box; Enter then presses it only while it has the focus. A button
// that does not call itself a push button to them is left as it is: drawn as an ordinary button,
// pressed by a click or the space bar, and Enter presses nothing, as the window has no default
// button.
LRESULT CALLBACK NeverTheDefault(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR id, DWORD_PTR /*data*/) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(button, &NeverTheDefault, id);
  LRESULT result = DefSubclassProc(button, message, wParam, lParam);
  if (message == WM_GETDLGCODE) {
    result &= ~static_cast<LRESULT>(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
  }
  return result;
}

}  // namespace

int ControlId(Control control) { return 100 + static_cast<int>(control); }

MainWindow::MainWindow(HarvestRoutine harvest)
    : harvest_(std::move(harvest)), services_(std::make_unique<Win32WindowServices>(*this)) {}

MainWindow::~MainWindow() = default;

bool MainWindow::Create() {
  const AppIcons icons = AppIcon();
  if (!RegisterClassOnce(kClassName, GetSysColorBrush(COLOR_BTNFACE), icons.icon,
                         icons.smallIcon)) {
    return false;
  }
  // The window opens at the screen's DPI; once made, it knows its own, which differs where the
  // primary screen's differs from the system's.
  dpi_ = ScreenDpi();
  ControlRect outer = CentredOuterRect(dpi_);
  if (!CreateOfClass(kClassName, WideFromUtf8(kWindowCaption).c_str(), kWindowStyle, 0, outer.left,
                     outer.top, outer.width, outer.height, nullptr, nullptr)) {
    return false;
  }
  if (const int own = DpiOfWindow(window_); own != dpi_) {
    dpi_ = own;
    outer = CentredOuterRect(dpi_);
    SetWindowPos(window_, nullptr, outer.left, outer.top, outer.width, outer.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  guiFont_ = std::make_unique<GuiFont>(dpi_);
  windowThread_ = GetCurrentThreadId();
  alive_ = true;
  // A harvest's start and end reach the window as a posted message: the window may be gone by
  // the time a harvest ends.
  running_ = std::make_shared<RunningHarvests>(
      [window = window_] { PostMessageW(window, kHarvestsChangedMessage, 0, 0); });
  taskbar_ = std::make_unique<TaskbarProgress>(window_);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont_->Handle()), 0);
  if (!CreateControls()) return false;
  // The annotations for screen readers and the taskbar's progress go through COM; the window's
  // thread joins an apartment for as long as it lives (a second join only counts up).
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  AnnotateForScreenReaders();
  return true;
}

void MainWindow::AnnotateForScreenReaders() {
  // The self-painted label is static text named by its caption, and the URL box's name is that
  // caption too (the label stands beside it, but not before it in the stacking order, where the
  // accessibility layer would look for it). Where the system keeps no annotations, screen readers
  // see the controls' own names and roles: nothing else depends on these.
  HWND label = ControlWindow(Control::kCaption);
  std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
  caption.resize(static_cast<std::size_t>(
      std::max(0, GetWindowTextW(label, caption.data(), static_cast<int>(caption.size())))));
  AnnotateAccessibleRole(label, ROLE_SYSTEM_STATICTEXT);
  AnnotateAccessibleName(label, caption);
  AnnotateAccessibleName(ControlWindow(Control::kUrlBox), caption);
  AnnotateAccessibleName(resultBox_, WindowWords(WindowText::kResultBoxName));
}

bool MainWindow::CreateControls() {
  // A new child goes to the bottom of its siblings' stacking order, so making the controls in the
  // window's own order leaves the first on top; the tab order follows the same order.
  HWND above = HWND_TOP;
  for (const ControlDescription& description : kControls) {
    HWND control = CreateControl(description);
    if (control == nullptr) return false;
    controls_[static_cast<std::size_t>(description.control)] = control;
    SetWindowPos(control, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont_->Handle()), FALSE);
    above = control;
  }
  return true;
}

HWND MainWindow::CreateControl(const ControlDescription& description) {
  const DWORD tabStop = description.tabStop ? WS_TABSTOP : 0;
  switch (description.kind) {
    case ControlKind::kLabel: {
      const ControlRect r = ScaleForDpi(description.rect, dpi_);
      if (!label_.Create(window_, CaptionOf(description).c_str(), r.left, r.top, r.width, r.height,
                         ControlId(description.control))) {
        return nullptr;
      }
      return label_.Window();
    }
    case ControlKind::kPushButton: {
      HWND button = MakeChild(L"BUTTON", CaptionOf(description), kButtonStyle | tabStop, 0,
                              description, window_, dpi_);
      if (button != nullptr) SetWindowSubclass(button, &NeverTheDefault, 0, 0);
      return button;
    }
    case ControlKind::kRichTextBox:
      resultBox_ = CreateResultBox(window_, ControlId(description.control), description, dpi_);
      return resultBox_;
    case ControlKind::kEditBox: {
      HWND box = MakeChild(L"EDIT", CaptionOf(description), kEditStyle | tabStop, WS_EX_CLIENTEDGE,
                           description, window_, dpi_);
      if (box != nullptr) SendMessageW(box, EM_LIMITTEXT, 0, 0);  // the control's maximum
      return box;
    }
  }
  return nullptr;
}

WindowServices& MainWindow::Services() { return *services_; }

HWND MainWindow::ControlWindow(Control control) const {
  return controls_[static_cast<std::size_t>(control)];
}

void MainWindow::OnStartClicked() { StartHarvest(harvest_, *services_, running_); }

void MainWindow::ShowRunningHarvests() {
  const bool busy = running_ != nullptr && running_->Busy();
  if (busy == showsBusy_) return;
  showsBusy_ = busy;
  taskbar_->Show(busy);
  // The pointer over the window takes the new cursor at once, not at its next move.
  POINT point;
  if (!GetCursorPos(&point)) return;
  HWND under = WindowFromPoint(point);
  if (under != window_ && !IsChild(window_, under)) return;
  const LRESULT hitTest = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(static_cast<WORD>(hitTest), WM_MOUSEMOVE));
}

bool MainWindow::OnSetCursor(HWND /*under*/, int hitTest) {
  // The arrow with the hourglass over the window and its controls while any harvest runs; the
  // frame keeps its own cursors.
  if (!showsBusy_ || hitTest != HTCLIENT) return false;
  SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_APPSTARTING)));
  return true;
}

void MainWindow::OnAboutClicked() { ShowAuthorCredit(*services_); }

Text MainWindow::ReadText(Control control) {
  HWND target = ControlWindow(control);
  if (control == Control::kResultBox) return TextFromWide(ResultBoxText(target));
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(target)) + 1, L'\0');
  const int length = GetWindowTextW(target, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return TextFromWide(text);
}

void MainWindow::WriteText(Control control, const Text& text) {
  HWND target = ControlWindow(control);
  const std::wstring wide = WideFromText(View(text));
  if (control == Control::kResultBox) {
    SetResultBoxText(target, wide);
  } else {
    SetWindowTextW(target, wide.c_str());
    if (control == Control::kCaption) AnnotateForScreenReaders();
  }
}

bool MainWindow::OnWindowThread() const { return GetCurrentThreadId() == windowThread_; }

bool MainWindow::QueueAppend(const Text& text) {
  if (!alive_) return false;
  if (text.empty()) return true;
  if (QueueForAppend(View(text))) PostMessageW(window_, kFlushAppendsMessage, 0, 0);
  return true;
}

void MainWindow::OnFlushRequested() {
  // Each insertion into the box, and the repaint after it, costs a good deal more than one more
  // line does, so insertions follow each other at most every kFlushIntervalMs: a worker that adds
  // one line at a time still has them taken in a batch at a time, whatever the threads' pace.
  if (GetTickCount() - lastInsertTick_ < kFlushIntervalMs) {
    SetTimer(window_, kFlushTimer, kFlushIntervalMs, nullptr);
    return;
  }
  FlushQueuedAppends();
}

void MainWindow::InsertAtEnd(std::string_view gbk) {
  if (gbk.empty()) return;
  // The box is never read back for an append: only the new text is converted.
  AppendToResultBox(resultBox_, WideFromText(gbk));
  lastInsertTick_ = GetTickCount();
}

void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  // The system suggests where the window goes at its new DPI; the controls and fonts follow.
  dpi_ = dpi;
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  auto font = std::make_unique<GuiFont>(dpi_);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), 0);
  for (const ControlDescription& description : kControls) {
    HWND control = ControlWindow(description.control);
    const ControlRect r = ScaleForDpi(description.rect, dpi_);
    SetWindowPos(control, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), TRUE);
  }
  guiFont_ = std::move(font);  // the controls no longer use the old one
  FitResultBoxToDpi(resultBox_, dpi_);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TaskbarProgress::ButtonCreatedMessage() && taskbar_ != nullptr) {
    taskbar_->ButtonCreated();
    return 0;
  }
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == ControlId(Control::kStart)) {
        OnStartClicked();
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == ControlId(Control::kAbout)) {
        OnAboutClicked();
        return 0;
      }
      break;
    case kReadControlMessage:
      *reinterpret_cast<Text*>(lParam) = ControlText(static_cast<Control>(wParam));
      return 1;
    case kWriteControlMessage:
      SetControlText(static_cast<Control>(wParam), *reinterpret_cast<const Text*>(lParam));
      return 1;
    case kAppendControlMessage:
      AppendToControl(static_cast<Control>(wParam), *reinterpret_cast<const Text*>(lParam));
      return 1;
    case kFlushAppendsMessage:
      OnFlushRequested();
      return 0;
    case kHarvestsChangedMessage:
      ShowRunningHarvests();
      return 0;
    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) return TRUE;
      break;
    case WM_TIMER:
      if (wParam != kFlushTimer) break;
      KillTimer(window_, kFlushTimer);
      FlushQueuedAppends();
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DESTROY:
      for (const Control control : {Control::kCaption, Control::kUrlBox, Control::kResultBox}) {
        ClearAccessibleAnnotations(ControlWindow(control));
      }
      alive_ = false;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace vantrel::win32
