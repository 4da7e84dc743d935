// Drives the installer's own window as a user would, for check_installer (under Wine, on a
// virtual display). Its pages are found by what they hold, its buttons by the numbers NSIS gives
// them (1 Next/Install/Close, 2 Cancel).
//
//   installer_driver SETUP.exe path     Next on the folder page; on the next page the box "Add ...
//                                       to my PATH", unticked at first, is ticked; Install; Close.
//                                       The installer ends with 0.
//   installer_driver SETUP.exe cancel   with vantrel.exe running from the install folder: Next,
//                                       Next, Install; the installer asks to close Vantrel;
//                                       Cancel. The installer ends with 3, vantrel.exe still runs.
//   installer_driver SETUP.exe retry    the same, but the driver closes vantrel.exe's window and
//                                       chooses Retry: the installer goes on and ends with 0.
//
// Prints each check; exit status 0 when all held, 1 otherwise, 2 on a wrong call.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  std::fflush(stdout);
  if (!ok) ++failures;
}

bool WaitFor(const std::function<bool()>& done, int seconds = 60) {
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (Clock::now() > end) return false;
    Sleep(50);
  }
  return true;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto got =
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::string Utf8(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), n, nullptr, nullptr);
  out.pop_back();
  return out;
}

// The visible dialogs (class #32770) of `processId` on the desktop.
std::vector<HWND> Dialogs(DWORD processId) {
  struct Search {
    DWORD processId;
    std::vector<HWND> found;
  } search{processId, {}};
  EnumWindows(
      [](HWND w, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == s->processId && IsWindowVisible(w) && ClassOf(w) == L"#32770") {
          s->found.push_back(w);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Every visible control inside `window`, however deep.
std::vector<HWND> Controls(HWND window) {
  std::vector<HWND> found;
  EnumChildWindows(
      window,
      [](HWND w, LPARAM data) -> BOOL {
        if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The installer's window: the dialog with a page inside it (a message box has none).
HWND InstallerWindow(DWORD processId) {
  for (HWND dialog : Dialogs(processId)) {
    for (HWND control : Controls(dialog)) {
      if (ClassOf(control) == L"#32770") return dialog;
    }
  }
  return nullptr;
}

// The installer's box that asks to Retry or Cancel, and its longest text.
HWND RetryBoxOf(DWORD processId, HWND installer, std::wstring& text) {
  for (HWND dialog : Dialogs(processId)) {
    if (dialog == installer || GetDlgItem(dialog, IDRETRY) == nullptr) continue;
    text.clear();
    for (HWND control : Controls(dialog)) {
      if (CompareStringOrdinal(ClassOf(control).c_str(), -1, L"Static", -1, TRUE) != CSTR_EQUAL) {
        continue;
      }
      const std::wstring shown = TextOf(control);
      if (shown.size() > text.size()) text = shown;
    }
    return dialog;
  }
  return nullptr;
}

// The page's control of class `className` (and `style` among its button types, when given).
HWND PageControl(HWND installer, const wchar_t* className, LONG buttonType = -1) {
  for (HWND control : Controls(installer)) {
    if (CompareStringOrdinal(ClassOf(control).c_str(), -1, className, -1, TRUE) != CSTR_EQUAL) {
      continue;
    }
    if (buttonType >= 0 && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) != buttonType) {
      continue;
    }
    if (GetParent(control) != installer) return control;  // inside the page
  }
  return nullptr;
}

// Presses the installer's button `id` once it can be pressed.
bool Press(HWND installer, int id) {
  HWND button = GetDlgItem(installer, id);
  if (!WaitFor([&] { return button != nullptr && IsWindowEnabled(button); })) return false;
  PostMessageW(installer, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return true;
}

struct Setup {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
};

bool StartSetup(const std::wstring& path, Setup& setup) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring commandLine = L"\"" + path + L"\"";
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &setup.process)) {
    return false;
  }
  WaitFor([&] { return (setup.window = InstallerWindow(setup.process.dwProcessId)) != nullptr; });
  return setup.window != nullptr;
}

long ExitCode(Setup& setup) {
  if (WaitForSingleObject(setup.process.hProcess, 120000) != WAIT_OBJECT_0) {
    TerminateProcess(setup.process.hProcess, 99);
    return -2;
  }
  DWORD code = 0;
  GetExitCodeProcess(setup.process.hProcess, &code);
  CloseHandle(setup.process.hThread);
  CloseHandle(setup.process.hProcess);
  return static_cast<long>(code);
}

// Next on the folder page, then on to the PATH page; the box's check state there.
HWND ToThePathPage(Setup& setup) {
  Check(PageControl(setup.window, L"Edit") != nullptr, "the first page asks for the folder");
  Check(Press(setup.window, 1), "Next");
  HWND box = nullptr;
  WaitFor([&] { return (box = PageControl(setup.window, L"Button", BS_AUTOCHECKBOX)) != nullptr; });
  Check(box != nullptr, "the next page has a box to tick");
  if (box != nullptr) {
    Check(TextOf(box).find(L"PATH") != std::wstring::npos,
          "the box adds the folder to PATH: \"" + Utf8(TextOf(box)) + "\"");
  }
  return box;
}

// Install, then Close once the files are in.
void InstallAndClose(Setup& setup) {
  Check(Press(setup.window, 1), "Install");
  Check(WaitFor([&] { return PageControl(setup.window, L"msctls_progress32") != nullptr; }),
        "the files page");
  Check(Press(setup.window, 1), "Close once done");
}

void RunPath(Setup& setup) {
  HWND box = ToThePathPage(setup);
  if (box == nullptr) return;
  Check(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED, "unticked at first");
  SendMessageW(box, BM_CLICK, 0, 0);
  Check(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED, "ticked");
  InstallAndClose(setup);
  const long code = ExitCode(setup);
  Check(code == 0, "the installer ends with 0, got " + std::to_string(code));
}

void RunWhileVantrelRuns(Setup& setup, bool retry) {
  ToThePathPage(setup);
  Check(Press(setup.window, 1), "Install");
  std::wstring text;
  HWND box = nullptr;
  WaitFor(
      [&] { return (box = RetryBoxOf(setup.process.dwProcessId, setup.window, text)) != nullptr; });
  Check(box != nullptr, "the installer asks to close Vantrel");
  if (box == nullptr) return;
  Check(text.find(L"vantrel.exe") != std::wstring::npos, "it names vantrel.exe: " + Utf8(text));
  if (!retry) {
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    const long code = ExitCode(setup);
    Check(code == 3, "Cancel ends the installer with 3, got " + std::to_string(code));
    Check(FindWindowW(L"VantrelMainWindow", nullptr) != nullptr, "vantrel.exe still runs");
    return;
  }
  HWND vantrel = FindWindowW(L"VantrelMainWindow", nullptr);
  Check(vantrel != nullptr, "vantrel.exe's window is there to be closed");
  DWORD vantrelId = 0;
  GetWindowThreadProcessId(vantrel, &vantrelId);
  HANDLE running = OpenProcess(SYNCHRONIZE, FALSE, vantrelId);
  PostMessageW(vantrel, WM_CLOSE, 0, 0);
  Check(running != nullptr && WaitForSingleObject(running, 60000) == WAIT_OBJECT_0,
        "vantrel.exe ends once its window is closed");
  if (running != nullptr) CloseHandle(running);
  PostMessageW(box, WM_COMMAND, IDRETRY, 0);
  Check(WaitFor([&] { return PageControl(setup.window, L"msctls_progress32") != nullptr; }),
        "Retry goes on to install");
  Check(Press(setup.window, 1), "Close once done");
  const long code = ExitCode(setup);
  Check(code == 0, "the installer ends with 0, got " + std::to_string(code));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[2];
  if (mode != "path" && mode != "cancel" && mode != "retry") return 2;
  std::wstring path(argv[1], argv[1] + std::char_traits<char>::length(argv[1]));
  Setup setup;
  if (!StartSetup(path, setup)) {
    Check(false, "the installer starts and shows its window");
    return 1;
  }
  if (mode == "path") {
    RunPath(setup);
  } else {
    RunWhileVantrelRuns(setup, mode == "retry");
  }
  std::printf("installer driver (%s): %d failed check(s)\n", mode.c_str(), failures);
  return failures == 0 ? 0 : 1;
}
