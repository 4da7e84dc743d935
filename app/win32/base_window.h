// The shape every window class of the Win32 front end takes: one C++ object per window, found
// from the window handle, with one HandleMessage that receives all of the window's messages.
#ifndef VANTREL_APP_WIN32_BASE_WINDOW_H_
#define VANTREL_APP_WIN32_BASE_WINDOW_H_

#include <windows.h>

namespace vantrel::win32 {

template <class Derived>
class BaseWindow {
 public:
  BaseWindow() = default;
  BaseWindow(const BaseWindow&) = delete;
  BaseWindow& operator=(const BaseWindow&) = delete;
  virtual ~BaseWindow() = default;

  HWND Window() const { return window_; }

 protected:
  // The window procedure of the class: the object rides in on WM_NCCREATE's creation parameter
  // and is kept in the window's user data for every later message.
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Derived* self = nullptr;
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      self = static_cast<Derived*>(create->lpCreateParams);
      self->window_ = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
      self = reinterpret_cast<Derived*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
  }

  // Registers the class `className` (once per process) with `background`, `icon` and
  // `smallIcon` (where null, Windows shrinks `icon`).
  static bool RegisterClassOnce(const wchar_t* className, HBRUSH background, HICON icon,
                                HICON smallIcon) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &windowClass)) return true;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &BaseWindow::WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = background;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.lpszClassName = className;
    return RegisterClassExW(&windowClass) != 0;
  }

  // Creates the window of class `className`; false when it cannot be made.
  bool CreateOfClass(const wchar_t* className, const wchar_t* caption, DWORD style, DWORD exStyle,
                     int left, int top, int width, int height, HWND parent, HMENU menuOrId) {
    HWND made = CreateWindowExW(exStyle, className, caption, style, left, top, width, height,
                                parent, menuOrId, GetModuleHandleW(nullptr), this->AsDerived());
    return made != nullptr;
  }

  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  HWND window_ = nullptr;

 private:
  Derived* AsDerived() { return static_cast<Derived*>(this); }
};

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_BASE_WINDOW_H_
