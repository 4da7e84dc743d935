/*
 * Finds the DPI a window is drawn at, from GetDpiForWindow when user32 exports it or else from the
 * screen, and makes the stock GUI font for a chosen DPI; both DPI answers fall back on 96 when the
 * system gives none.
 */
#include "app/win32/window_dpi.h"

namespace vantrel::win32 {
namespace {

constexpr int kDesignDpi = 96;

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);

GetDpiForWindowCall GetDpiForWindowIfAny() {
  // The lookup runs once per process, as a function-local static, so every later call reuses the
  // found pointer or null.
  static const GetDpiForWindowCall call = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC found = user32 != nullptr ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
    return reinterpret_cast<GetDpiForWindowCall>(reinterpret_cast<void*>(found));
  }();
  return call;
}

HFONT StockGuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

}  // namespace

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

int DpiOfWindow(HWND window) {
  if (GetDpiForWindowCall call = GetDpiForWindowIfAny(); call != nullptr) {
    const UINT dpi = call(window);
    if (dpi != 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

GuiFont::GuiFont(int dpi) {
  const int screenDpi = ScreenDpi();
  font_ = StockGuiFont();
  if (dpi == kDesignDpi && screenDpi == kDesignDpi) return;
  LOGFONTW face{};
  // If the stock font's description cannot be read whole, the stock handle is kept and made_ stays
  // false, so the destructor deletes nothing.
  if (GetObjectW(font_, sizeof face, &face) != sizeof face) return;
  // For example, a stock height of -12 on a 96-DPI screen becomes MulDiv(-12, 144, 96) = -18 for a
  // dpi of 144.
  face.lfHeight = MulDiv(face.lfHeight, dpi, screenDpi);
  face.lfWidth = MulDiv(face.lfWidth, dpi, screenDpi);
  if (HFONT made = CreateFontIndirectW(&face); made != nullptr) {
    font_ = made;
    made_ = true;
  }
}

GuiFont::~GuiFont() {
  if (made_) DeleteObject(font_);
}

}  // namespace vantrel::win32
