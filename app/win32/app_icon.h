// The program's icon, from the icon group its resources carry (packaging/windows/program.rc.in).
#ifndef VANTREL_APP_WIN32_APP_ICON_H_
#define VANTREL_APP_WIN32_APP_ICON_H_

#include <windows.h>

namespace vantrel::win32 {

// The icon at the system's large and small icon sizes: a window class's hIcon and hIconSm.
struct AppIcons {
  HICON icon;
  HICON smallIcon;
};

// Loaded once and kept for the life of the program. A program without the icon resource (a test
// program) gets the stock application icon.
AppIcons AppIcon();

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_APP_ICON_H_
