// The main window as both windows build it: its caption, its outer size, where it opens, and for
// each of its five controls the kind, rectangle, caption (a WindowText, which each window shows in
// the user's language), tab stop and place in the stacking order. Sizes and rectangles are pixels
// at 96 dots per inch; a control's rectangle is relative to the window's client area. Nothing from
// a toolkit.
#ifndef VANTREL_APP_SEAM_WINDOW_DESCRIPTION_H_
#define VANTREL_APP_SEAM_WINDOW_DESCRIPTION_H_

#include <optional>

#include "app/seam/window_services.h"
#include "app/seam/window_texts.h"

namespace vantrel {

inline constexpr char kWindowCaption[] = "Vantrel";

// The outer size of the window, frame and caption bar included.
inline constexpr int kWindowWidth = 462;
inline constexpr int kWindowHeight = 394;

struct Origin {
  int left;
  int top;
  friend bool operator==(const Origin&, const Origin&) = default;
};

// Where the outer rectangle starts on a screen of the given size (the whole screen, not its work
// area): ((width − kWindowWidth) / 2, (height − kWindowHeight) / 2), each division truncated
// toward zero, as C++'s integer division does.
constexpr Origin CentredOrigin(int screenWidth, int screenHeight) {
  return {(screenWidth - kWindowWidth) / 2, (screenHeight - kWindowHeight) / 2};
}

enum class ControlKind {
  kLabel,        // paints its caption itself
  kPushButton,   // caption centred both ways; never the default button
  kRichTextBox,  // multi-line, wraps at its width, vertical scroll bar
  kEditBox,      // one line, scrolls sideways, no length limit of its own
};

struct ControlRect {
  int left;
  int top;
  int width;
  int height;
  friend bool operator==(const ControlRect&, const ControlRect&) = default;
};

struct ControlDescription {
  Control control;
  const char* name;  // the control's own name, UTF-8
  ControlKind kind;
  ControlRect rect;
  std::optional<WindowText> caption;  // none for the two boxes
  bool tabStop;
};

// The five controls in stacking order, the first on top. Tab moves through the tab stops in this
// order and comes back round.
inline constexpr ControlDescription kControls[] = {
    // the caption "网址" beside the URL box
    {Control::kCaption, "标签1", ControlKind::kLabel, {16, 8, 56, 24}, WindowText::kCaption, false},
    // About: shows the author credit
    {Control::kAbout,
     "按钮2",
     ControlKind::kPushButton,
     {357, 216, 80, 32},
     WindowText::kAbout,
     true},
    // the result box: the addresses found are appended here, one per line
    {Control::kResultBox,
     "超级编辑框1",
     ControlKind::kRichTextBox,
     {16, 64, 317, 256},
     std::nullopt,
     true},
    // the URL box: the web address a harvest reads
    {Control::kUrlBox, "编辑框1", ControlKind::kEditBox, {109, 8, 224, 32}, std::nullopt, true},
    // Start: harvests the page in the URL box on a new thread
    {Control::kStart,
     "按钮1",
     ControlKind::kPushButton,
     {357, 8, 80, 32},
     WindowText::kStart,
     true},
};

// The description of `control`.
const ControlDescription& DescriptionOf(Control control);

// The result box's face and size: 宋体 (SimSun) at 9 points.
inline constexpr char kResultBoxFace[] = "宋体";
inline constexpr int kResultBoxPointSize = 9;

// What a screen reader announces: each control's caption, with two exceptions. The URL box, which
// the caption (a label) labels, is announced by the caption's text; the result box, which has no
// caption, by WindowText::kResultBoxName (结果, "result").

// Where the focus starts; Tab goes on through the tab stops in stacking order and comes back round.
inline constexpr Control kFirstFocus = Control::kUrlBox;

// Window geometry at `dpi` dots per inch: `pixels` (at 96) scaled and rounded to the nearest
// pixel, halves away from zero. At 96 every figure is unchanged.
constexpr int ScaleForDpi(int pixels, int dpi) {
  const long long scaled = static_cast<long long>(pixels) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}
ControlRect ScaleForDpi(const ControlRect& rect, int dpi);

// Where the outer rectangle of the window at `dpi` starts: the centring rule with the scaled size.
constexpr Origin CentredOriginAtDpi(int screenWidth, int screenHeight, int dpi) {
  return {(screenWidth - ScaleForDpi(kWindowWidth, dpi)) / 2,
          (screenHeight - ScaleForDpi(kWindowHeight, dpi)) / 2};
}

}  // namespace vantrel

#endif  // VANTREL_APP_SEAM_WINDOW_DESCRIPTION_H_
