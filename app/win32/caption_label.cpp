/*
 * Registers the label's class and creates the label, then answers its messages: it paints the
 * caption itself, keeps the font it is given, and repaints when the text or the font changes.
 */
#include "app/win32/caption_label.h"

#include <string>

namespace vantrel::win32 {
namespace {

constexpr wchar_t kClassName[] = L"VantrelCaptionLabel";

}  // namespace

bool CaptionLabel::Create(HWND parent, const wchar_t* text, int left, int top, int width,
                          int height, int id) {
  // No background brush: WM_ERASEBKGND is swallowed and Paint fills the whole client area itself.
  if (!RegisterClassOnce(kClassName, nullptr, nullptr, nullptr)) return false;
  return CreateOfClass(kClassName, text, WS_CHILD | WS_VISIBLE, 0, left, top, width, height, parent,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

LRESULT CaptionLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the whole label
    case WM_GETDLGCODE:
      return DLGC_STATIC;  // a label, to the dialog keys and the accessibility layer
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      // Repaints only when the sender asks for a redraw in lParam's low word.
      if (LOWORD(lParam) != 0) InvalidateRect(window_, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETTEXT: {
      // The default procedure stores the text; the label then repaints to show it.
      const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
      InvalidateRect(window_, nullptr, TRUE);
      return result;
    }
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void CaptionLabel::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  RECT area;
  GetClientRect(window_, &area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));

  // One extra character for the terminator that GetWindowTextW writes; a read that returns 0 or
  // less leaves the caption empty.
  std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
  const int length = GetWindowTextW(window_, caption.data(), static_cast<int>(caption.size()));
  caption.resize(static_cast<std::size_t>(length > 0 ? length : 0));

  HGDIOBJ oldFont = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area,
            DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  // The previous font goes back into the DC before painting ends.
  SelectObject(dc, oldFont);
  EndPaint(window_, &paint);
}

}  // namespace vantrel::win32
