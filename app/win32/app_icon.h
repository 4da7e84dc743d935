// The program's icon, drawn once at start-up: an envelope under a magnifying glass, as in
// app/vantrel.svg, so no image file has to be built into the program.
#ifndef VANTREL_APP_WIN32_APP_ICON_H_
#define VANTREL_APP_WIN32_APP_ICON_H_

#include <windows.h>

namespace vantrel::win32 {

// The icon at the system's large-icon size; the stock application icon if it cannot be drawn.
HICON AppIcon();

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_APP_ICON_H_
