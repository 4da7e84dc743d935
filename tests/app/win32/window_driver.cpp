// Drives vantrel.exe from outside, as a user would, under a real (virtual) display: the window
// opens with its caption, size and place; a typed URL and a click on Start put the addresses of a
// page served on 127.0.0.1 into the result box; About shows its box and disables the window while
// it is up; a worker's message box leaves the window usable; a fetch that fails, or an error page
// without an address, says why, and a page without one says nothing matched; no button becomes
// the default; the result box follows its newest line unless scrolled up; the busy cursor shows
// while a harvest waits for its page; closing the window ends the process with status 0, also
// while a harvest still waits for its page.
//
//   window_driver [PATH\vantrel.exe]   (default: vantrel.exe beside this program)
//   window_driver --texts english|chinese [PATH\vantrel.exe]
//       only the window's texts, which must be in that language: the caption, the buttons, the
//       About box and the messages for a page without an address and an empty URL box
//
// Prints each failed check and ends with status 1 when any failed.
#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/seam/window_texts.h"
#include "app/win32/wide_text.h"
#include "text/codepage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  std::fflush(stdout);
  if (!ok) ++failures;
}

std::string Utf8(const std::wstring& wide) {
  return vantrel::GbkToUtf8(vantrel::View(vantrel::win32::TextFromWide(wide)));
}

std::wstring Wide(const char* utf8) {
  return vantrel::win32::WideFromText(vantrel::View(vantrel::GbkFromUtf8(utf8)));
}

// Waits, a little at a time, until `done` holds; false when kPatience has passed first.
bool WaitFor(const std::function<bool()>& done) {
  const auto end = Clock::now() + kPatience;
  while (!done()) {
    if (Clock::now() > end) return false;
    Sleep(50);
  }
  return true;
}

// The page of "/many": 200 addresses, one a line.
std::string ManyAddresses() {
  std::string page;
  for (int i = 0; i < 200; ++i) page += "<p>user" + std::to_string(i) + "@example.com</p>\n";
  return page;
}

// A one-page HTTP server on 127.0.0.1. Paths starting with "/hang" are read and never answered,
// "/held" is answered with the page once Release() is called; "/none" is a page without an
// address, "/missing" a 404 page without one, "/many" a page of 200 addresses.
class PageServer {
 public:
  explicit PageServer(std::string body) : body_(std::move(body)) {
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 16);
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~PageServer() {
    stopping_ = true;
    closesocket(listener_);
    acceptor_.join();
    for (auto& handler : handlers_) handler.join();
  }
  std::string Url(const char* path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int HangingRequests() const { return hanging_.load(); }
  int HeldRequests() const { return held_.load(); }
  void Release() { released_ = true; }

 private:
  void Accept() {
    while (!stopping_) {
      SOCKET connection = accept(listener_, nullptr, nullptr);
      if (connection == INVALID_SOCKET) return;
      handlers_.emplace_back([this, connection] { Handle(connection); });
    }
  }
  void Handle(SOCKET connection) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const int n = recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    if (request.rfind("GET /hang", 0) == 0) {
      ++hanging_;
      // Held until the server stops (bounded by the driver's own run).
      while (!stopping_) Sleep(20);
    } else {
      if (request.rfind("GET /held", 0) == 0) {
        ++held_;
        while (!stopping_ && !released_) Sleep(20);
      }
      std::string status = "200 OK";
      std::string body = body_;
      if (request.rfind("GET /none", 0) == 0) body = "<p>Nobody to write to here.</p>";
      if (request.rfind("GET /many", 0) == 0) body = ManyAddresses();
      if (request.rfind("GET /missing", 0) == 0) {
        status = "404 Not Found";
        body = "<h1>Not Found</h1>";
      }
      const std::string response =
          "HTTP/1.1 " + status +
          "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
          "\r\nConnection: close\r\n\r\n" + body;
      send(connection, response.data(), static_cast<int>(response.size()), 0);
    }
    shutdown(connection, SD_BOTH);
    closesocket(connection);
  }

  std::string body_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> released_{false};
  std::atomic<int> hanging_{0};
  std::atomic<int> held_{0};
  std::thread acceptor_;
  std::vector<std::thread> handlers_;
};

// A started vantrel.exe and its main window.
struct Program {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
};

HWND FindMainWindow(DWORD processId) {
  HWND found = nullptr;
  WaitFor([&] {
    for (HWND w = FindWindowW(L"VantrelMainWindow", nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, L"VantrelMainWindow", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == processId && IsWindowVisible(w)) found = w;
    }
    return found != nullptr;
  });
  return found;
}

bool Start(const std::wstring& path, Program& program) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring commandLine = L"\"" + path + L"\"";
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &program.process)) {
    return false;
  }
  program.window = FindMainWindow(program.process.dwProcessId);
  return program.window != nullptr;
}

// The exit status once the process has ended, or -2 when it is still running after kPatience.
long ExitStatus(Program& program) {
  const DWORD waited =
      WaitForSingleObject(program.process.hProcess, static_cast<DWORD>(kPatience.count() * 1000));
  DWORD code = 0;
  GetExitCodeProcess(program.process.hProcess, &code);
  if (waited != WAIT_OBJECT_0) {
    TerminateProcess(program.process.hProcess, 99);
    return -2;
  }
  return static_cast<long>(static_cast<int>(code));
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  // WM_GETTEXT is carried across processes by the system.
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto got =
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

// The children of the main window in stacking order.
std::vector<HWND> Controls(HWND window) {
  std::vector<HWND> controls;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    controls.push_back(child);
  }
  return controls;
}

struct MessageBoxSeen {
  HWND box = nullptr;
  std::wstring title;
  std::wstring text;  // the longest static text in it
};

// A visible dialog of `processId` (a message box), once one is up.
MessageBoxSeen WaitForMessageBox(DWORD processId) {
  MessageBoxSeen seen;
  WaitFor([&] {
    struct Search {
      DWORD processId;
      HWND found;
    } search{processId, nullptr};
    EnumWindows(
        [](HWND w, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(w, &owner);
          if (owner == s->processId && IsWindowVisible(w) && ClassOf(w) == L"#32770") {
            s->found = w;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    seen.box = search.found;
    return seen.box != nullptr;
  });
  if (seen.box == nullptr) return seen;
  seen.title = TextOf(seen.box);
  for (HWND child = GetWindow(seen.box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (CompareStringOrdinal(ClassOf(child).c_str(), -1, L"Static", -1, TRUE) != CSTR_EQUAL) {
      continue;
    }
    const std::wstring text = TextOf(child);
    if (text.size() > seen.text.size()) seen.text = text;
  }
  return seen;
}

// A visible dialog of `processId` (a message box) now, or null.
HWND MessageBoxUp(DWORD processId) {
  struct Search {
    DWORD processId;
    HWND found;
  } search{processId, nullptr};
  EnumWindows(
      [](HWND w, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner != s->processId || !IsWindowVisible(w) || ClassOf(w) != L"#32770") return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void CloseMessageBox(const MessageBoxSeen& seen) {
  PostMessageW(seen.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  WaitFor([&] { return !IsWindow(seen.box) || !IsWindowVisible(seen.box); });
}

void CheckFrame(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  Check(outer.right - outer.left == 462 && outer.bottom - outer.top == 394,
        "outer size 462x394, got " + std::to_string(outer.right - outer.left) + "x" +
            std::to_string(outer.bottom - outer.top));
  Check(outer.left == (screenWidth - 462) / 2 && outer.top == (screenHeight - 394) / 2,
        "centred on the " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
            " screen, at " + std::to_string(outer.left) + "," + std::to_string(outer.top));
  if (screenWidth == 1024 && screenHeight == 768) {
    Check(outer.left == 281 && outer.top == 187, "at (281, 187) on a 1024x768 screen");
  }
  Check(TextOf(window) == L"Vantrel", "caption \"Vantrel\"");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) != 0 &&
            (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0,
        "fixed frame with caption and system menu, no sizing border, no min/max box");
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// The focus starts in the URL box, and Tab, as the program's own message loop takes it, goes
// round the tab stops in their stacking order: Start, About, the result box, the URL box.
void CheckKeyboard(HWND window, const std::vector<HWND>& controls) {
  Check(WaitFor([&] { return FocusOf(window) == controls[3]; }), "the focus starts in the URL box");
  const int order[] = {4, 1, 2, 3};
  for (const int next : order) {
    PostMessageW(FocusOf(window), WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(FocusOf(window), WM_KEYUP, VK_TAB, 0xC0000001);
    Check(WaitFor([&] { return FocusOf(window) == controls[static_cast<std::size_t>(next)]; }),
          "Tab moves the focus on to control " + std::to_string(next));
  }
  Check(TextOf(controls[2]).empty(), "Tab typed nothing into the result box");
}

void RunHarvestAboutAndClose(const std::wstring& program_path, PageServer& server) {
  Program program;
  if (!Start(program_path, program)) {
    Check(false, "vantrel.exe starts and shows its window");
    return;
  }
  Check(true, "vantrel.exe starts and shows its window");
  CheckFrame(program.window);

  const std::vector<HWND> controls = Controls(program.window);
  Check(controls.size() == 5, "five controls");
  if (controls.size() != 5) return;
  HWND about = controls[1];
  HWND resultBox = controls[2];
  HWND urlBox = controls[3];
  HWND start = controls[4];
  Check(TextOf(start) == Wide("开始获取") && TextOf(about) == Wide("关于作者") &&
            TextOf(controls[0]) == Wide("网址"),
        "button and label texts");
  CheckKeyboard(program.window, controls);

  // Typing a URL and pressing Start.
  const std::wstring url = vantrel::win32::WideFromText(server.Url("/contact"));
  SendMessageW(urlBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(url.c_str()));
  PostMessageW(start, BM_CLICK, 0, 0);
  const std::wstring expected = L"sales@example.com\r\nsupport@example.org\r\n";
  std::wstring got;
  WaitFor([&] {
    got = TextOf(resultBox);
    return got.size() >= expected.size();
  });
  Check(got == expected, "the page's addresses in the result box, got \"" + Utf8(got) + "\"");

  // About: its box, with the author credit under "信息：", and the window disabled meanwhile.
  PostMessageW(about, BM_CLICK, 0, 0);
  MessageBoxSeen box = WaitForMessageBox(program.process.dwProcessId);
  Check(box.box != nullptr, "About shows a message box");
  if (box.box != nullptr) {
    Check(box.title == Wide("信息："),
          "About box titled \"信息：\", got \"" + Utf8(box.title) + "\"");
    const std::wstring credit = Wide(vantrel::DescribedText(vantrel::WindowText::kAuthorCredit));
    Check(box.text == credit, "About box shows the author credit, got \"" + Utf8(box.text) + "\"");
    Check(!IsWindowEnabled(program.window), "the window is disabled while About is up");
    CloseMessageBox(box);
    Check(WaitFor([&] { return IsWindowEnabled(program.window) != FALSE; }),
          "the window is usable again once About is closed");
  }

  // A worker's message (nothing found on a page without an address) leaves the window usable.
  const std::wstring none = vantrel::win32::WideFromText(server.Url("/none"));
  SendMessageW(urlBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(none.c_str()));
  PostMessageW(start, BM_CLICK, 0, 0);
  box = WaitForMessageBox(program.process.dwProcessId);
  Check(box.box != nullptr, "a page without an address leads to a message box");
  if (box.box != nullptr) {
    Check(box.text == Wide("匹配失败，请检检查正则语句是否有误，数量：0"),
          "the no-match message, got \"" + Utf8(box.text) + "\"");
    Check(IsWindowEnabled(program.window) != FALSE, "a worker's box leaves the window usable");
    CloseMessageBox(box);
  }
  Check(TextOf(resultBox) == expected, "the result box is unchanged by a harvest that found none");

  PostMessageW(program.window, WM_CLOSE, 0, 0);
  const long status = ExitStatus(program);
  Check(status == 0,
        "closing the window ends the process with status 0, got " + std::to_string(status));
  CloseHandle(program.process.hThread);
  CloseHandle(program.process.hProcess);
}

void RunCloseWhileHarvestWaits(const std::wstring& program_path, PageServer& server) {
  Program program;
  if (!Start(program_path, program)) {
    Check(false, "vantrel.exe starts again");
    return;
  }
  const std::vector<HWND> controls = Controls(program.window);
  if (controls.size() != 5) {
    Check(false, "five controls");
    return;
  }
  const int before = server.HangingRequests();
  const std::wstring url = vantrel::win32::WideFromText(server.Url("/hang"));
  SendMessageW(controls[3], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(url.c_str()));
  PostMessageW(controls[4], BM_CLICK, 0, 0);
  Check(WaitFor([&] { return server.HangingRequests() > before; }),
        "the harvest's request reaches the server and waits");
  PostMessageW(program.window, WM_CLOSE, 0, 0);
  const long status = ExitStatus(program);
  Check(status == 0, "closing the window while a harvest waits ends with status 0, got " +
                         std::to_string(status));
  CloseHandle(program.process.hThread);
  CloseHandle(program.process.hProcess);
}

// A port on 127.0.0.1 that refuses connections while this lives: bound, never listening.
class ClosedPort {
 public:
  ClosedPort() {
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() { closesocket(socket_); }
  int Port() const { return port_; }

 private:
  SOCKET socket_ = INVALID_SOCKET;
  int port_ = 0;
};

void SetUrl(HWND urlBox, const std::string& url) {
  const std::wstring wide = vantrel::win32::WideFromText(vantrel::View(vantrel::MakeText(url)));
  SendMessageW(urlBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// A fetch that fails, or an error page without an address, says why in the window's message box,
// never that nothing matched, and leaves the result box as it was.
void CheckReasons(const Program& program, HWND urlBox, HWND start, HWND resultBox,
                  PageServer& server) {
  const ClosedPort closed;
  const std::string port = std::to_string(closed.Port());
  struct Row {
    const char* name;
    std::string url;
    std::string text;  // the message, or its start when `prefix`
    bool prefix;       // the system's own words follow
  };
  const Row rows[] = {
      {"a refused connection", "http://127.0.0.1:" + port + "/",
       "无法连接到 127.0.0.1 的 " + port + " 端口：", true},
      {"an unknown host", "http://nosuch.invalid/contact",
       "找不到主机 nosuch.invalid，请检查网址是否正确。", false},
      {"a 404 page without an address", server.Url("/missing"),
       "服务器返回错误 HTTP 404 Not Found，该网页中没有邮箱地址。", false},
      {"an empty URL box", "", "网址为空，请先输入要获取的网页地址。", false},
  };
  const std::wstring before = TextOf(resultBox);
  for (const Row& row : rows) {
    SetUrl(urlBox, row.url);
    PostMessageW(start, BM_CLICK, 0, 0);
    const MessageBoxSeen box = WaitForMessageBox(program.process.dwProcessId);
    Check(box.box != nullptr, std::string(row.name) + " leads to a message box");
    if (box.box == nullptr) continue;
    const std::wstring expected = Wide(row.text.c_str());
    const bool says = row.prefix ? box.text.size() > expected.size() &&
                                       box.text.compare(0, expected.size(), expected) == 0
                                 : box.text == expected;
    Check(says, std::string(row.name) + " says why, got \"" + Utf8(box.text) + "\"");
    Check(box.text != Wide("匹配失败，请检检查正则语句是否有误，数量：0"),
          std::string(row.name) + " is not the no-match message");
    Check(box.title == Wide("信息："), std::string(row.name) + ": titled \"信息：\"");
    CloseMessageBox(box);
    Check(TextOf(resultBox) == before, std::string(row.name) + " leaves the result box as it was");
  }
}

// No button becomes the default one: tabbing onto Start leaves it an ordinary push button, and
// Enter there starts nothing.
void CheckNoDefaultButton(const Program& program, HWND window, HWND urlBox, HWND start) {
  SetUrl(urlBox, "");
  while (FocusOf(window) != start) {
    const HWND focus = FocusOf(window);
    PostMessageW(focus, WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(focus, WM_KEYUP, VK_TAB, 0xC0000001);
    if (!WaitFor([&] { return FocusOf(window) != focus; })) break;
  }
  Check(FocusOf(window) == start, "Tab reaches Start");
  const auto type = [&] { return GetWindowLongPtrW(start, GWL_STYLE) & BS_TYPEMASK; };
  Check(type() == BS_PUSHBUTTON, "Start with the focus is an ordinary push button");
  PostMessageW(start, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(start, WM_CHAR, L'\r', 1);
  PostMessageW(start, WM_KEYUP, VK_RETURN, 0xC0000001);
  // A harvest of the empty URL box would show its message at once.
  Sleep(1500);
  Check(MessageBoxUp(program.process.dwProcessId) == nullptr, "Enter on Start starts no harvest");
  Check(type() == BS_PUSHBUTTON, "Start stays an ordinary push button");
}

int FirstVisibleLine(HWND resultBox) {
  return static_cast<int>(SendMessageW(resultBox, EM_GETFIRSTVISIBLELINE, 0, 0));
}

// Harvests `url` and waits until the result box holds `lines` lines.
bool HarvestLines(HWND urlBox, HWND start, HWND resultBox, const std::string& url, int lines) {
  SetUrl(urlBox, url);
  PostMessageW(start, BM_CLICK, 0, 0);
  return WaitFor([&] { return SendMessageW(resultBox, EM_GETLINECOUNT, 0, 0) == lines + 1; });
}

// The result box shows its newest line as lines arrive; scrolled up, it stays where it is.
void CheckFollowing(HWND urlBox, HWND start, HWND resultBox, PageServer& server) {
  SendMessageW(resultBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  Check(HarvestLines(urlBox, start, resultBox, server.Url("/many"), 200), "200 lines arrive");
  const int followed = FirstVisibleLine(resultBox);
  Check(followed > 0,
        "the box scrolled on to its newest lines, first visible line " + std::to_string(followed));
  SendMessageW(resultBox, WM_VSCROLL, SB_TOP, 0);  // the user scrolls up to read
  Check(FirstVisibleLine(resultBox) == 0, "scrolled up to the first line");
  Check(HarvestLines(urlBox, start, resultBox, server.Url("/many"), 400), "200 more lines arrive");
  Check(FirstVisibleLine(resultBox) == 0, "scrolled up, the box stays where the user is, got " +
                                              std::to_string(FirstVisibleLine(resultBox)));
  SendMessageW(resultBox, WM_VSCROLL, SB_BOTTOM, 0);  // back at the end
  Check(HarvestLines(urlBox, start, resultBox, server.Url("/many"), 600), "200 more lines arrive");
  Check(FirstVisibleLine(resultBox) > followed + 200,
        "back at the end, the box follows its newest lines again, first visible line " +
            std::to_string(FirstVisibleLine(resultBox)));
}

HCURSOR CurrentCursor() {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// While a harvest waits for its page, the pointer over the window shows another cursor than
// before (the arrow with the hourglass), and the same as before once the harvest has ended.
void CheckBusyCursor(HWND window, HWND urlBox, HWND start, HWND resultBox, PageServer& server) {
  RECT place;
  GetWindowRect(start, &place);
  SetForegroundWindow(window);
  SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  Sleep(300);
  const HCURSOR before = CurrentCursor();
  SendMessageW(resultBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  const int held = server.HeldRequests();
  SetUrl(urlBox, server.Url("/held"));
  PostMessageW(start, BM_CLICK, 0, 0);
  Check(WaitFor([&] { return server.HeldRequests() > held; }), "the held page is asked for");
  const bool changed = WaitFor([&] { return CurrentCursor() != before; });
  const HCURSOR during = CurrentCursor();
  std::printf("cursors: before %p, while busy %p\n", static_cast<void*>(before),
              static_cast<void*>(during));
  Check(changed, "the cursor over the window changes while the harvest runs");
  server.Release();
  Check(
      WaitFor([&] { return TextOf(resultBox) == L"sales@example.com\r\nsupport@example.org\r\n"; }),
      "the held page's addresses arrive");
  Check(WaitFor([&] { return CurrentCursor() == before; }),
        "the cursor is the window's own again once the harvest has ended");
}

void RunReasonsKeysScrollAndBusy(const std::wstring& program_path, PageServer& server) {
  Program program;
  if (!Start(program_path, program)) {
    Check(false, "vantrel.exe starts once more");
    return;
  }
  const std::vector<HWND> controls = Controls(program.window);
  if (controls.size() != 5) {
    Check(false, "five controls");
    return;
  }
  HWND resultBox = controls[2];
  HWND urlBox = controls[3];
  HWND start = controls[4];
  CheckReasons(program, urlBox, start, resultBox, server);
  CheckNoDefaultButton(program, program.window, urlBox, start);
  CheckFollowing(urlBox, start, resultBox, server);
  CheckBusyCursor(program.window, urlBox, start, resultBox, server);
  PostMessageW(program.window, WM_CLOSE, 0, 0);
  const long status = ExitStatus(program);
  Check(status == 0, "closing the window ends with status 0, got " + std::to_string(status));
  CloseHandle(program.process.hThread);
  CloseHandle(program.process.hProcess);
}

// The window's texts in one language.
struct WindowTexts {
  const char* caption;
  const char* start;
  const char* about;
  const char* title;
  const char* credit;
  const char* noMatch;
  const char* noUrl;
};

WindowTexts DescribedTexts() {
  using vantrel::DescribedText;
  using vantrel::WindowText;
  return {DescribedText(WindowText::kCaption),      DescribedText(WindowText::kStart),
          DescribedText(WindowText::kAbout),        DescribedText(WindowText::kMessageTitle),
          DescribedText(WindowText::kAuthorCredit), DescribedText(WindowText::kNoMatch),
          "网址为空，请先输入要获取的网页地址。"};
}

constexpr WindowTexts kEnglishTexts = {
    "URL",
    "Start",
    "About",
    "Information",
    "Vantrel is written by the Vantrel team.  Website: https://vantrel.example.org  E-mail: "
    "team@vantrel.example.org",
    "No e-mail address was found on this page.",
    "The URL box is empty. Type the address of a web page first.",
};

// Presses `press`, after typing `url` into `urlBox` when there is one, and checks the title and
// text of the box that comes up; then closes it.
void CheckBox(const Program& program, HWND press, const std::wstring& url, HWND urlBox,
              const WindowTexts& texts, const char* text, const std::string& what) {
  if (urlBox != nullptr) {
    SendMessageW(urlBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(url.c_str()));
  }
  PostMessageW(press, BM_CLICK, 0, 0);
  const MessageBoxSeen box = WaitForMessageBox(program.process.dwProcessId);
  Check(box.box != nullptr, what + " shows a box");
  if (box.box == nullptr) return;
  Check(box.title == Wide(texts.title),
        what + ": titled \"" + texts.title + "\", got \"" + Utf8(box.title) + "\"");
  Check(box.text == Wide(text), what + ": \"" + text + "\", got \"" + Utf8(box.text) + "\"");
  CloseMessageBox(box);
}

// The window's texts in the language of `texts`: the caption, the buttons, the About box, and the
// messages for a page without an address and for an empty URL box.
void RunTexts(const std::wstring& program_path, PageServer& server, const WindowTexts& texts) {
  Program program;
  if (!Start(program_path, program)) {
    Check(false, "vantrel.exe starts and shows its window");
    return;
  }
  CheckFrame(program.window);  // its caption stays "Vantrel"
  const std::vector<HWND> controls = Controls(program.window);
  Check(controls.size() == 5, "five controls");
  if (controls.size() != 5) return;
  struct Row {
    HWND control;
    const char* text;
    const char* name;
  } const rows[] = {
      {controls[0], texts.caption, "the caption"},
      {controls[4], texts.start, "Start"},
      {controls[1], texts.about, "About"},
  };
  for (const Row& row : rows) {
    Check(TextOf(row.control) == Wide(row.text), std::string(row.name) + " reads \"" + row.text +
                                                     "\", got \"" + Utf8(TextOf(row.control)) +
                                                     "\"");
  }
  CheckBox(program, controls[1], L"", nullptr, texts, texts.credit, "About");
  const std::wstring none = vantrel::win32::WideFromText(server.Url("/none"));
  CheckBox(program, controls[4], none, controls[3], texts, texts.noMatch,
           "a page without an address");
  CheckBox(program, controls[4], L"", controls[3], texts, texts.noUrl, "an empty URL box");
  PostMessageW(program.window, WM_CLOSE, 0, 0);
  Check(ExitStatus(program) == 0, "closing the window ends with status 0");
  CloseHandle(program.process.hThread);
  CloseHandle(program.process.hProcess);
}

std::wstring DefaultProgramPath() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path = self;
  path.resize(path.find_last_of(L"\\/") + 1);
  return path + L"vantrel.exe";
}

}  // namespace

int main(int argc, char** argv) {
  WSADATA winsock;
  if (WSAStartup(MAKEWORD(2, 2), &winsock) != 0) return 2;
  std::wstring programPath = DefaultProgramPath();
  const bool textsOnly = argc > 2 && std::string(argv[1]) == "--texts";
  const int pathAt = textsOnly ? 3 : 1;
  if (argc > pathAt) programPath = Wide(argv[pathAt]);
  {
    // "x²@y.com" (UTF-8) holds no address: a look-alike of "²" would make one up.
    PageServer server(
        "<html><body><p>Write to sales@example.com, or to support@example.org for help.</p>"
        "<p>Not x\xC2\xB2@y.com</p></body></html>");
    if (textsOnly) {
      const std::string language = argv[2];
      std::printf("the window's texts in %s\n", language.c_str());
      RunTexts(programPath, server, language == "english" ? kEnglishTexts : DescribedTexts());
    } else {
      RunHarvestAboutAndClose(programPath, server);
      RunReasonsKeysScrollAndBusy(programPath, server);
      RunCloseWhileHarvestWaits(programPath, server);
    }
  }
  WSACleanup();
  std::printf("window driver: %d failed check(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
