// The caption (标签1): a text label that paints its own caption, left-aligned and vertically
// centred on one line, in black on the button-face colour, in the font given by WM_SETFONT (the
// default GUI font until one is given).
#ifndef VANTREL_APP_WIN32_CAPTION_LABEL_H_
#define VANTREL_APP_WIN32_CAPTION_LABEL_H_

#include "app/win32/base_window.h"

namespace vantrel::win32 {

class CaptionLabel final : public BaseWindow<CaptionLabel> {
 public:
  // Creates the label as a child of `parent` with the caption `text`.
  bool Create(HWND parent, const wchar_t* text, int left, int top, int width, int height, int id);

 private:
  friend class BaseWindow<CaptionLabel>;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint();

  HFONT font_ = nullptr;  // nullptr: the stock default GUI font
};

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_CAPTION_LABEL_H_
