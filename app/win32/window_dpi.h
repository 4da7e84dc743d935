// Dots per inch as the Win32 window sees them: its own DPI, the screen's, and the default GUI
// font made for a DPI. The window's description is in pixels at 96 DPI; the window scales it by
// its own DPI (window_description.h's ScaleForDpi).
#ifndef VANTREL_APP_WIN32_WINDOW_DPI_H_
#define VANTREL_APP_WIN32_WINDOW_DPI_H_

#include <windows.h>

namespace vantrel::win32 {

// The DPI of the screen as this process sees it (the system DPI): 96 for a process the system
// scales as a bitmap, whatever the display.
int ScreenDpi();

// The DPI of `window`: GetDpiForWindow where the system has it (looked up at run time, since
// older systems lack it), else ScreenDpi().
int DpiOfWindow(HWND window);

// The default GUI font for a DPI: at 96 DPI on a 96-DPI screen the stock DEFAULT_GUI_FONT itself;
// otherwise a font of the stock font's face and weight, its height scaled from the screen's DPI
// (at which the system made the stock font) to `dpi`. A font it made is deleted with it.
class GuiFont {
 public:
  explicit GuiFont(int dpi);
  ~GuiFont();
  GuiFont(const GuiFont&) = delete;
  GuiFont& operator=(const GuiFont&) = delete;

  HFONT Handle() const { return font_; }

 private:
  HFONT font_ = nullptr;
  bool made_ = false;
};

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_WINDOW_DPI_H_
