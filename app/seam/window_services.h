// The one seam between the core and a window: how a harvest reaches the window.
//
// A window (the Qt window, the Win32 window, a test's recorder) implements these services. Every
// service may be called from any thread. Texts are code-page 936. This header includes nothing
// from a toolkit. The command line does not use it: it prints the harvest's value.
#ifndef VANTREL_APP_SEAM_WINDOW_SERVICES_H_
#define VANTREL_APP_SEAM_WINDOW_SERVICES_H_

#include <optional>

#include "app/seam/harvest_failure.h"
#include "app/seam/window_texts.h"
#include "text/values.h"

namespace vantrel {

// The controls of the main window, by their roles. The window description (window_description.h)
// gives each one its own name: 标签1, 编辑框1, 超级编辑框1, 按钮1 and 按钮2.
enum class Control {
  kCaption,    // 标签1: the caption (WindowText::kCaption) beside the URL box
  kUrlBox,     // 编辑框1: the web address a harvest reads
  kResultBox,  // 超级编辑框1: the addresses found are appended here
  kStart,      // 按钮1: Start (WindowText::kStart), starts a harvest
  kAbout,      // 按钮2: About (WindowText::kAbout), shows the author credit
};

// Message-box style flags the system uses.
inline constexpr int kMbOk = 0;
inline constexpr int kMbIconError = 0x10;

class WindowServices {
 public:
  virtual ~WindowServices() = default;

  // A fresh copy of the whole current text of `control`.
  virtual Text ReadControlText(Control control) = 0;

  // Replaces the whole text of `control` by `text`.
  virtual void WriteControlText(Control control, const Text& text) = 0;

  // Reads the whole text of `control`, joins `text` to its end and writes the result back, as one
  // step that no other call to these services interleaves with. Two harvests appending at once
  // therefore never lose each other's lines.
  virtual void AppendControlText(Control control, const Text& text) = 0;

  // Shows `message` in a modal message box and returns once it is closed. `style` holds
  // message-box flags (kMbIconError shows the error icon); `title` absent means the window's
  // Words(WindowText::kMessageTitle).
  // Returns the button pressed (1, OK), which no caller uses.
  virtual int ShowMessage(const Text& message, int style,
                          const std::optional<Text>& title = std::nullopt) = 0;

  // Why a harvest gave nothing, in the window's own words and language, for ShowMessage. Each
  // window words every FailureKind with the facts it carries through its translation mechanism.
  virtual Text FailureMessage(const HarvestFailure& failure) = 0;

  // `text` in the window's own words and language, through its translation mechanism: the
  // described Chinese (DescribedText) in code page 936 where the window has no translation.
  virtual Text Words(WindowText text) = 0;
};

}  // namespace vantrel

#endif  // VANTREL_APP_SEAM_WINDOW_SERVICES_H_
