#include "app/win32/result_box.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "app/win32/wide_text.h"
#include "app/win32/window_dpi.h"

namespace vantrel::win32 {
namespace {

constexpr DWORD kResultBoxStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
constexpr LPARAM kResultBoxEvents = ENM_CHANGE | ENM_SCROLL | ENM_SELCHANGE | ENM_PROTECTED;

// The rich-edit libraries in the order they are tried, each with the window class it registers
// once loaded. A library once loaded stays for the process's life, as its class must.
struct RichEditLibrary {
  const wchar_t* file;
  const wchar_t* className;
};
constexpr RichEditLibrary kRichEditLibraries[] = {
    {L"riched20.dll", RICHEDIT_CLASSW},  // Rich Edit 2.0 and later
    {L"riched32.dll", L"RICHEDIT"},      // Rich Edit 1.0
};

// Tab and Shift+Tab, as the dialog keys see them: a multi-line box wants Tab for itself, but here
// they move on to the next tab stop, as in the other controls, so that the keyboard can go round
// the window.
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

// The described face and size for the text `which` (SCF_DEFAULT or SCF_ALL) names.
void SetFont(HWND box, int dpi, WPARAM which) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET | CFM_BOLD | CFM_ITALIC |
                  CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED;
  format.dwEffects = CFE_AUTOCOLOR;
  // Twips, 180 for 9 points; the box turns them into pixels at the screen's DPI, so a window at
  // another DPI asks for as many more or fewer.
  format.yHeight = MulDiv(kResultBoxPointSize * 20, dpi, ScreenDpi());
  format.bCharSet = DEFAULT_CHARSET;
  lstrcpynW(format.szFaceName, WideFromUtf8(kResultBoxFace).c_str(), LF_FACESIZE);
  SendMessageW(box, EM_SETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format));
}

void SetUp(HWND box, int dpi) {
  SetFont(box, dpi, SCF_DEFAULT);
  SendMessageW(box, EM_SETBKGNDCOLOR, 1, 0);
  SendMessageW(box, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  SendMessageW(box, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
  SendMessageW(box, EM_SETSEL, 0, 0);
  SendMessageW(box, EM_SETMODIFY, FALSE, 0);
  SendMessageW(box, EM_SETEVENTMASK, 0, kResultBoxEvents);
  SendMessageW(box, EM_SETOPTIONS, ECOOP_OR, ECO_AUTOWORDSELECTION);
  SetWindowSubclass(box, &TabLeavesTheBox, 0, 0);
}

// The whole text moves as UTF-16 bytes through EM_STREAMOUT and EM_STREAMIN (SF_TEXT, without
// SFF_SELECTION): neither depends on the box's own length limits or line-break forms.
struct Source {
  const char* bytes;
  std::size_t left;
};

DWORD CALLBACK CollectBytes(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* out = reinterpret_cast<std::string*>(cookie);
  out->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
  *done = count;
  return 0;
}

DWORD CALLBACK FeedBytes(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* source = reinterpret_cast<Source*>(cookie);
  const std::size_t n = std::min(source->left, static_cast<std::size_t>(count));
  if (n > 0) std::memcpy(buffer, source->bytes, n);
  source->bytes += n;
  source->left -= n;
  *done = static_cast<LONG>(n);
  return 0;
}

}  // namespace

HWND CreateResultBox(HWND parent, int id, const ControlDescription& description, int dpi) {
  const DWORD style = kResultBoxStyle | (description.tabStop ? WS_TABSTOP : 0);
  const ControlRect r = ScaleForDpi(description.rect, dpi);
  for (const RichEditLibrary& library : kRichEditLibraries) {
    if (LoadLibraryW(library.file) == nullptr) continue;
    HWND box = CreateWindowExW(
        WS_EX_CLIENTEDGE, library.className, L"", style, r.left, r.top, r.width, r.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (box != nullptr) {
      SetUp(box, dpi);
      return box;
    }
  }
  return nullptr;
}

void FitResultBoxToDpi(HWND box, int dpi) {
  SetFont(box, dpi, SCF_ALL);
  SetFont(box, dpi, SCF_DEFAULT);
}

std::wstring ResultBoxText(HWND box) {
  std::string bytes;
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&bytes);
  stream.pfnCallback = &CollectBytes;
  SendMessageW(box, EM_STREAMOUT, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
  return text;
}

void SetResultBoxText(HWND box, const std::wstring& text) {
  Source source{reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = &FeedBytes;
  SendMessageW(box, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
}

void AppendToResultBox(HWND box, const std::wstring& text) {
  // The new text goes in at the end (EM_REPLACESEL without an undo step), and the user's
  // selection is put back where it was. Drawing is held off meanwhile: a rich-edit box that
  // repaints on every insertion takes time that grows with its whole text, while one repaint once
  // the window's thread is idle covers any number of insertions. A box that showed its end shows
  // the new end, as a terminal does; one the user has scrolled up stays where it was, wherever
  // putting the selection back would take it.
  const bool following = ShowsItsEnd(box);
  POINT scrolled{};
  SendMessageW(box, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
  CHARRANGE selection{};
  SendMessageW(box, WM_SETREDRAW, FALSE, 0);
  SendMessageW(box, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  SendMessageW(box, WM_SETREDRAW, TRUE, 0);
  if (following) {
    SendMessageW(box, WM_VSCROLL, SB_BOTTOM, 0);
  } else {
    SendMessageW(box, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
  }
  InvalidateRect(box, nullptr, FALSE);
}

bool ShowsItsEnd(HWND box) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  // Without a scroll range the whole text is in view.
  if (!GetScrollInfo(box, SB_VERT, &info) || info.nMax <= info.nMin) return true;
  // The last position is nMax - nPage + 1 for a standard scroll bar; some rich-edit versions stop
  // one short of it, which counts as the end too.
  const int page = static_cast<int>(info.nPage);
  return page == 0 || info.nMax - info.nMin + 1 <= page || info.nPos + page >= info.nMax;
}

}  // namespace vantrel::win32
