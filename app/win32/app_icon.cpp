#include "app/win32/app_icon.h"

namespace vantrel::win32 {
namespace {

constexpr COLORREF kPaper = RGB(0xf4, 0xf1, 0xe8);
constexpr COLORREF kInk = RGB(0x3a, 0x5a, 0x8c);
constexpr COLORREF kDarkInk = RGB(0x1f, 0x3b, 0x63);
constexpr COLORREF kGlass = RGB(0xcf, 0xe3, 0xff);

// Scales a coordinate of the 64-unit drawing to `size` pixels.
int At(int units, int size) { return units * size / 64; }

// Draws the picture on `dc`. With `mask` true every part is drawn in black, which is how the
// icon's mask marks the pixels that are not transparent.
void Draw(HDC dc, int size, bool mask) {
  auto pen = [&](COLORREF colour, int units) {
    return CreatePen(PS_SOLID, At(units, size) > 0 ? At(units, size) : 1,
                     mask ? RGB(0, 0, 0) : colour);
  };
  auto brush = [&](COLORREF colour) { return CreateSolidBrush(mask ? RGB(0, 0, 0) : colour); };

  HPEN envelopePen = pen(kInk, 3);
  HBRUSH paper = brush(kPaper);
  HGDIOBJ oldPen = SelectObject(dc, envelopePen);
  HGDIOBJ oldBrush = SelectObject(dc, paper);
  RoundRect(dc, At(4, size), At(14, size), At(48, size), At(46, size), At(6, size), At(6, size));
  const POINT flap[] = {
      {At(5, size), At(16, size)}, {At(26, size), At(32, size)}, {At(47, size), At(16, size)}};
  Polyline(dc, flap, 3);

  HPEN glassPen = pen(kDarkInk, 4);
  HBRUSH glass = brush(kGlass);
  SelectObject(dc, glassPen);
  SelectObject(dc, glass);
  Ellipse(dc, At(30, size), At(28, size), At(54, size), At(52, size));
  HPEN handlePen = pen(kDarkInk, 6);
  SelectObject(dc, handlePen);
  MoveToEx(dc, At(51, size), At(49, size), nullptr);
  LineTo(dc, At(60, size), At(58, size));

  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(envelopePen);
  DeleteObject(glassPen);
  DeleteObject(handlePen);
  DeleteObject(paper);
  DeleteObject(glass);
}

// A bitmap of `size` square pixels filled with `background`, then drawn on.
HBITMAP Picture(HDC screen, int size, bool mask) {
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap =
      mask ? CreateBitmap(size, size, 1, 1, nullptr) : CreateCompatibleBitmap(screen, size, size);
  if (dc == nullptr || bitmap == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    if (bitmap != nullptr) DeleteObject(bitmap);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The colour picture is black where the mask is white: those pixels show what lies beneath.
  RECT all{0, 0, size, size};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(mask ? WHITE_BRUSH : BLACK_BRUSH)));
  Draw(dc, size, mask);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

HICON DrawIcon(int size) {
  HDC screen = GetDC(nullptr);
  HBITMAP colour = Picture(screen, size, false);
  HBITMAP mask = Picture(screen, size, true);
  ReleaseDC(nullptr, screen);
  HICON icon = nullptr;
  if (colour != nullptr && mask != nullptr) {
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    icon = CreateIconIndirect(&info);
  }
  if (colour != nullptr) DeleteObject(colour);
  if (mask != nullptr) DeleteObject(mask);
  return icon;
}

}  // namespace

HICON AppIcon() {
  static const HICON icon = [] {
    const int size = GetSystemMetrics(SM_CXICON);
    HICON drawn = DrawIcon(size > 0 ? size : 32);
    return drawn != nullptr ? drawn
                            : LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  }();
  return icon;
}

}  // namespace vantrel::win32
