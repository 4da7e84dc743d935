#include "app/win32/main_window.h"

#include <commctrl.h>
#include <oleacc.h>
#include <richedit.h>

#include <algorithm>
#include <utility>

#include "app/win32/accessible_names.h"
#include "app/win32/app_icon.h"
#include "app/win32/rich_edit_stream.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_services.h"

namespace vantrel::win32 {
namespace {

constexpr wchar_t kClassName[] = L"VantrelMainWindow";
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_CLIPCHILDREN;
constexpr DWORD kButtonStyle =
    WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kResultBoxStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
constexpr LPARAM kResultBoxEvents = ENM_CHANGE | ENM_SCROLL | ENM_SELCHANGE | ENM_PROTECTED;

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

std::wstring CaptionOf(const ControlDescription& description) {
  return WideFromUtf8(description.caption);
}

// The rich-edit class to use: Rich Edit 2.0 from RICHED20.DLL, else the older RICHED32.DLL.
const wchar_t* LoadRichEditClass() {
  static const wchar_t* const className = [] {
    if (LoadLibraryW(L"riched20.dll") != nullptr) return RICHEDIT_CLASSW;
    if (LoadLibraryW(L"riched32.dll") != nullptr) return L"RICHEDIT";
    return static_cast<const wchar_t*>(nullptr);
  }();
  return className;
}

// The result box, as the dialog keys see it: a multi-line box wants Tab for itself, but here Tab
// and Shift+Tab move on to the next tab stop, as in the other controls, so that the keyboard can
// go round the window.
LRESULT CALLBACK TabLeavesTheBox(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  LRESULT result = DefSubclassProc(box, message, wParam, lParam);
  if (message == WM_GETDLGCODE) {
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key != nullptr && key->wParam == VK_TAB &&
        (key->message == WM_KEYDOWN || key->message == WM_CHAR)) {
      result &= ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
    }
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
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont_->Handle()), 0);
  if (!CreateControls()) return false;
  // The annotations for screen readers go through COM; the window's thread joins an apartment
  // for as long as it lives (a second join only counts up).
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  AnnotateForScreenReaders();
  return true;
}

void MainWindow::AnnotateForScreenReaders() {
  // The self-painted label is static text named by its caption, and the URL box's name is that
  // caption too (the label stands beside it, but not before it in the stacking order, where the
  // accessibility layer would look for it). Where the system keeps no annotations, screen readers
  // see the controls' own names and roles: nothing else depends on these.
  HWND label = ControlWindow(kCaptionLabel);
  std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
  caption.resize(static_cast<std::size_t>(
      std::max(0, GetWindowTextW(label, caption.data(), static_cast<int>(caption.size())))));
  AnnotateAccessibleRole(label, ROLE_SYSTEM_STATICTEXT);
  AnnotateAccessibleName(label, caption);
  AnnotateAccessibleName(ControlWindow(kLabelledByCaption), caption);
  AnnotateAccessibleName(resultBox_, WideFromUtf8(kResultBoxAccessibleName));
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
    case ControlKind::kPushButton:
      return MakeChild(L"BUTTON", CaptionOf(description), kButtonStyle | tabStop, 0, description,
                       window_, dpi_);
    case ControlKind::kRichTextBox:
      return CreateResultBox(description);
    case ControlKind::kEditBox: {
      HWND box = MakeChild(L"EDIT", CaptionOf(description), kEditStyle | tabStop, WS_EX_CLIENTEDGE,
                           description, window_, dpi_);
      if (box != nullptr) SendMessageW(box, EM_LIMITTEXT, 0, 0);  // the control's maximum
      return box;
    }
  }
  return nullptr;
}

HWND MainWindow::CreateResultBox(const ControlDescription& description) {
  const wchar_t* className = LoadRichEditClass();
  if (className == nullptr) return nullptr;
  const DWORD style = kResultBoxStyle | (description.tabStop ? WS_TABSTOP : 0);
  resultBox_ = MakeChild(className, L"", style, WS_EX_CLIENTEDGE, description, window_, dpi_);
  if (resultBox_ == nullptr && LoadLibraryW(L"riched32.dll") != nullptr) {
    resultBox_ = MakeChild(L"RICHEDIT", L"", style, WS_EX_CLIENTEDGE, description, window_, dpi_);
  }
  if (resultBox_ != nullptr) SetUpResultBox();
  return resultBox_;
}

void MainWindow::SetResultBoxFont(WPARAM which) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET | CFM_BOLD | CFM_ITALIC |
                  CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED;
  format.dwEffects = CFE_AUTOCOLOR;
  // Twips, 180 for 9 points; the box turns them into pixels at the screen's DPI, so a window at
  // another DPI asks for as many more or fewer.
  format.yHeight = MulDiv(kResultBoxPointSize * 20, dpi_, ScreenDpi());
  format.bCharSet = DEFAULT_CHARSET;
  lstrcpynW(format.szFaceName, WideFromUtf8(kResultBoxFace).c_str(), LF_FACESIZE);
  SendMessageW(resultBox_, EM_SETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format));
}

void MainWindow::SetUpResultBox() {
  SetResultBoxFont(SCF_DEFAULT);
  SendMessageW(resultBox_, EM_SETBKGNDCOLOR, 1, 0);
  SendMessageW(resultBox_, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  SendMessageW(resultBox_, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
  SendMessageW(resultBox_, EM_SETSEL, 0, 0);
  SendMessageW(resultBox_, EM_SETMODIFY, FALSE, 0);
  SendMessageW(resultBox_, EM_SETEVENTMASK, 0, kResultBoxEvents);
  SendMessageW(resultBox_, EM_SETOPTIONS, ECOOP_OR, ECO_AUTOWORDSELECTION);
  SetWindowSubclass(resultBox_, &TabLeavesTheBox, 0, 0);
}

WindowServices& MainWindow::Services() { return *services_; }

HWND MainWindow::ControlWindow(Control control) const {
  return controls_[static_cast<std::size_t>(control)];
}

void MainWindow::OnStartClicked() { StartHarvest(harvest_, *services_); }

void MainWindow::OnAboutClicked() { ShowAuthorCredit(*services_); }

Text MainWindow::ReadText(Control control) {
  HWND target = ControlWindow(control);
  if (control == Control::kResultBox) return TextFromWide(StreamOutText(target));
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(target)) + 1, L'\0');
  const int length = GetWindowTextW(target, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return TextFromWide(text);
}

void MainWindow::WriteText(Control control, const Text& text) {
  HWND target = ControlWindow(control);
  const std::wstring wide = WideFromText(View(text));
  if (control == Control::kResultBox) {
    StreamInText(target, wide);
  } else {
    SetWindowTextW(target, wide.c_str());
    if (control == kCaptionLabel) AnnotateForScreenReaders();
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
  // The new text goes in at the end, without an undo step; the box is never read back, and the
  // user's selection is put back where it was. Drawing is held off meanwhile: a rich-edit box
  // that repaints on every insertion takes time that grows with its whole text, while one
  // repaint once the window's thread is idle covers any number of insertions.
  const std::wstring wide = WideFromText(gbk);
  CHARRANGE selection{};
  SendMessageW(resultBox_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(resultBox_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  SendMessageW(resultBox_, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  SendMessageW(resultBox_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
  SendMessageW(resultBox_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  SendMessageW(resultBox_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(resultBox_, nullptr, FALSE);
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
  SetResultBoxFont(SCF_ALL);
  SetResultBoxFont(SCF_DEFAULT);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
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
    case WM_TIMER:
      if (wParam != kFlushTimer) break;
      KillTimer(window_, kFlushTimer);
      FlushQueuedAppends();
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DESTROY:
      for (const Control control : {kCaptionLabel, kLabelledByCaption, Control::kResultBox}) {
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
