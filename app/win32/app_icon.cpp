#include "app/win32/app_icon.h"

namespace vantrel::win32 {
namespace {

// The icon group's number in the resources.
constexpr WORD kIconResource = 1;

// The group's image nearest `width` x `height`; the stock application icon when there is none.
HICON LoadAt(int width, int height) {
  HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                           width, height, LR_DEFAULTCOLOR);
  if (icon != nullptr) return static_cast<HICON>(icon);
  return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

}  // namespace

AppIcons AppIcon() {
  static const AppIcons icons{
      LoadAt(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)),
      LoadAt(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)),
  };
  return icons;
}

}  // namespace vantrel::win32
