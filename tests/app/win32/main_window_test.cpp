// The Win32 main window in this process: its frame, its controls, and the window services as
// worker threads use them. This thread is the window's thread and pumps its messages while the
// workers wait for it.
#include "app/win32/main_window.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <richedit.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/seam/harvest_page.h"
#include "app/win32/accessible_names.h"
#include "app/win32/failure_text.h"
#include "app/win32/message_box.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_language.h"
#include "app/win32/window_strings.h"
#include "net/web_visit.h"
#include "tests/net/loopback_http_server.h"
#include "tests/net/loopback_server.h"
#include "text/codepage.h"

namespace vantrel::win32 {
namespace {

using Clock = std::chrono::steady_clock;

// Handles this thread's messages until `done` holds or `limit` has passed; true when it held.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

// Runs `work` on `count` threads at once and pumps messages until all have finished.
void RunOnWorkers(int count, const std::function<void(int)>& work) {
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      work(i);
      ++finished;
    });
  }
  const bool allDone = PumpUntil([&] { return finished.load() == count; });
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(allDone);
}

std::string Utf8Of(const std::wstring& wide) { return GbkToUtf8(View(TextFromWide(wide))); }

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TitleOf(HWND window) {
  wchar_t text[64] = {};
  GetWindowTextW(window, text, 64);
  return text;
}

// The test process asks to be told each display's own DPI, as vantrel.exe does through its
// manifest, so that the system does not scale its windows as bitmaps. Made before any window.
const bool kDpiAware = [] {
  using Call = BOOL(WINAPI*)(HANDLE);
  FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext");
  if (found != nullptr) {
    auto call = reinterpret_cast<Call>(reinterpret_cast<void*>(found));
    if (call(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return true;
  }
  return SetProcessDPIAware() != FALSE;
}();

// The DPI the test's display is set to: VANTREL_EXPECT_DPI, else 96.
int ExpectedDpi() {
  const char* value = std::getenv("VANTREL_EXPECT_DPI");
  return value != nullptr ? std::atoi(value) : 96;
}

RECT PlaceInClient(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

LONG FontHeightOf(HWND control) {
  LOGFONTW face{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof face, &face);
  return face.lfHeight;
}

LONG ResultBoxTwips(HWND box) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  SendMessageW(box, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  return format.yHeight;
}

class Win32MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window_.Create());
    ShowWindow(window_.Window(), SW_SHOW);
  }
  void TearDown() override {
    if (IsWindow(window_.Window())) DestroyWindow(window_.Window());
    // The window posts the quit message when it is destroyed; leave none for the next test.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  WindowServices& services() { return window_.Services(); }
  HWND box() const { return window_.ControlWindow(Control::kResultBox); }

  MainWindow window_{nullptr};
};

TEST(Win32WindowPlacement, CentredOriginTruncatesTowardZero) {
  struct Case {
    int width, height, left, top;
  } const cases[] = {
      {1024, 768, 281, 187},  // the screen of the window description
      {1365, 768, 451, 187},  // an odd difference: 903 / 2 = 451
      {461, 393, 0, 0},       // -1 / 2 is 0, not -1
      {400, 300, -31, -47},   // a screen smaller than the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    const Origin origin = CentredOrigin(c.width, c.height);
    EXPECT_EQ(origin.left, c.left);
    EXPECT_EQ(origin.top, c.top);
  }
}

TEST(Win32MessageBox, StyleIsTaskModalUnlessSystemModal) {
  struct Case {
    int style;
    unsigned shown;
  } const cases[] = {
      {0, 0x2000}, {16, 0x2010}, {0x1000, 0x1000}, {0x1010, 0x1010}, {0x2010, 0x2010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(MessageBoxStyle(c.style), c.shown);
  }
}

TEST_F(Win32MainWindowTest, FixedFrameOfTheDescribedSizeCentredOnTheScreen) {
  RECT outer;
  ASSERT_TRUE(GetWindowRect(window_.Window(), &outer));
  const Origin origin = CentredOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(outer.left, origin.left);
  EXPECT_EQ(outer.top, origin.top);
  EXPECT_EQ(outer.right - outer.left, 462);
  EXPECT_EQ(outer.bottom - outer.top, 394);
  EXPECT_EQ(TitleOf(window_.Window()), L"Vantrel");

  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_.Window(), GWL_STYLE));
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN),
            static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN));
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CHILD | WS_POPUP), 0u);
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_.Window(), GWL_EXSTYLE));
  EXPECT_EQ(exStyle & WS_EX_TOPMOST, 0u);
}

TEST_F(Win32MainWindowTest, ControlsInStackingOrderWithTheirPlacesTextsAndTabStops) {
  struct Expected {
    Control control;
    const wchar_t* className;
    RECT place;  // client coordinates
    const wchar_t* text;
    bool tabStop;
  } const expected[] = {
      {Control::kCaption, L"VantrelCaptionLabel", {16, 8, 72, 32}, L"网址", false},
      {Control::kAbout, L"Button", {357, 216, 437, 248}, L"关于作者", true},
      {Control::kResultBox, RICHEDIT_CLASSW, {16, 64, 333, 320}, L"", true},
      {Control::kUrlBox, L"Edit", {109, 8, 333, 40}, L"", true},
      {Control::kStart, L"Button", {357, 8, 437, 40}, L"开始获取", true},
  };
  HWND child = GetWindow(window_.Window(), GW_CHILD);
  for (const Expected& e : expected) {
    SCOPED_TRACE(ControlId(e.control));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child, window_.ControlWindow(e.control)) << "stacking order";
    EXPECT_EQ(CompareStringOrdinal(ClassOf(child).c_str(), -1, e.className, -1, TRUE), CSTR_EQUAL)
        << "class";
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, window_.Window(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, e.place.left);
    EXPECT_EQ(place.top, e.place.top);
    EXPECT_EQ(place.right, e.place.right);
    EXPECT_EQ(place.bottom, e.place.bottom);
    EXPECT_EQ(TitleOf(child), e.text);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    EXPECT_EQ((style & WS_TABSTOP) != 0, e.tabStop);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(IsWindowEnabled(child));
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr) << "no control beyond the five";
}

// Every control where the description puts it, scaled by `dpi`.
void ExpectLaidOutAt(const MainWindow& window, int dpi) {
  for (const ControlDescription& row : kControls) {
    SCOPED_TRACE(row.name);
    const ControlRect r = ScaleForDpi(row.rect, dpi);
    const RECT place = PlaceInClient(window.ControlWindow(row.control));
    EXPECT_EQ(place.left, r.left);
    EXPECT_EQ(place.top, r.top);
    EXPECT_EQ(place.right - place.left, r.width);
    EXPECT_EQ(place.bottom - place.top, r.height);
  }
}

using Win32MainWindowDpi = Win32MainWindowTest;

// Run at 96 DPI with the other tests, and at 144 in a prefix of its own.
TEST_F(Win32MainWindowDpi, LaidOutAtTheDisplaysDpiAndCentredByTheSameRule) {
  ASSERT_TRUE(kDpiAware);
  const int dpi = ExpectedDpi();
  ASSERT_EQ(window_.Dpi(), dpi);
  struct Case {
    int dpi, width, height;
    RECT label, resultBox;
  } const cases[] = {
      {96, 462, 394, {16, 8, 72, 32}, {16, 64, 333, 320}},
      {144, 693, 591, {24, 12, 108, 48}, {24, 96, 500, 480}},
  };
  for (const Case& c : cases) {
    if (c.dpi != dpi) continue;
    RECT outer;
    ASSERT_TRUE(GetWindowRect(window_.Window(), &outer));
    EXPECT_EQ(outer.right - outer.left, c.width);
    EXPECT_EQ(outer.bottom - outer.top, c.height);
    const Origin origin = CentredOrigin(GetSystemMetrics(SM_CXSCREEN) - c.width + kWindowWidth,
                                        GetSystemMetrics(SM_CYSCREEN) - c.height + kWindowHeight);
    EXPECT_EQ(outer.left, origin.left);
    EXPECT_EQ(outer.top, origin.top);
    const RECT label = PlaceInClient(window_.ControlWindow(Control::kCaption));
    EXPECT_TRUE(EqualRect(&label, &c.label));
    const RECT resultBox = PlaceInClient(box());
    EXPECT_TRUE(EqualRect(&resultBox, &c.resultBox));
  }
  ExpectLaidOutAt(window_, dpi);
  // 9 points at the screen's DPI: 180 twips, give or take the box's rounding to whole pixels.
  EXPECT_NEAR(ResultBoxTwips(box()), 180, 20);
  // The stock GUI font at 96 DPI, as ever; a font made for the DPI otherwise.
  const auto stock = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (const ControlDescription& row : kControls) {
    if (row.control == Control::kResultBox) continue;  // its face is its own
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(window_.ControlWindow(row.control), WM_GETFONT, 0, 0));
    EXPECT_EQ(font == stock, dpi == 96) << row.name;
  }
  std::printf("at %d DPI: GUI font height %ld\n", dpi,
              FontHeightOf(window_.ControlWindow(Control::kCaption)));
}

TEST_F(Win32MainWindowDpi, DpiChangeMovesToTheSuggestedRectangleAndLaysOutAgain) {
  const int before = window_.Dpi();
  const LONG fontBefore = FontHeightOf(window_.ControlWindow(Control::kCaption));
  const LONG twipsBefore = ResultBoxTwips(box());
  const int after = before == 96 ? 144 : 96;
  RECT suggested = {40, 30, 40 + ScaleForDpi(kWindowWidth, after),
                    30 + ScaleForDpi(kWindowHeight, after)};
  SendMessageW(window_.Window(), WM_DPICHANGED, MAKEWPARAM(after, after),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(window_.Dpi(), after);
  RECT outer;
  GetWindowRect(window_.Window(), &outer);
  EXPECT_TRUE(EqualRect(&outer, &suggested));
  ExpectLaidOutAt(window_, after);
  // Fonts made again: the GUI font and the result box's 9 points scale with the DPI.
  EXPECT_EQ(FontHeightOf(window_.ControlWindow(Control::kCaption)),
            MulDiv(fontBefore, after, before));
  EXPECT_NEAR(ResultBoxTwips(box()), MulDiv(kResultBoxPointSize * 20, after, ScreenDpi()), 20);

  // And back: the window is as it was made.
  suggested = {40, 30, 40 + ScaleForDpi(kWindowWidth, before),
               30 + ScaleForDpi(kWindowHeight, before)};
  SendMessageW(window_.Window(), WM_DPICHANGED, MAKEWPARAM(before, before),
               reinterpret_cast<LPARAM>(&suggested));
  ExpectLaidOutAt(window_, before);
  EXPECT_EQ(FontHeightOf(window_.ControlWindow(Control::kCaption)), fontBefore);
  EXPECT_NEAR(ResultBoxTwips(box()), twipsBefore, 20);
}

// The width and height of `text` in the font of `control`.
SIZE TextExtent(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

// The caption and the buttons' texts of both language blocks fit their controls at the display's
// DPI, in the fonts made for it: the caption within the label (beyond it, it would run towards the
// URL box), each button's text on one line within the button's frame and focus rectangle (about 4
// pixels at 96 DPI on each side, 2 above and below), so that it is neither cut nor wrapped. Run at
// 96 DPI with the other tests, and at 144 and 192 in prefixes of their own.
TEST_F(Win32MainWindowDpi, TheTextsOfBothLanguagesFitTheirControls) {
  const int dpi = ExpectedDpi();
  ASSERT_EQ(window_.Dpi(), dpi);
  struct Row {
    Control control;
    UINT id;
    int sideMargin;  // at 96 DPI
    int endMargin;
  } const rows[] = {
      {Control::kCaption, IDS_TEXT_CAPTION, 0, 0},
      {Control::kStart, IDS_TEXT_START, 4, 2},
      {Control::kAbout, IDS_TEXT_ABOUT, 4, 2},
  };
  for (const LANGID language : {kChineseTexts, kEnglishTexts}) {
    for (const Row& row : rows) {
      const std::wstring text = WindowString(row.id, language);
      SCOPED_TRACE(Utf8Of(text) + " at " + std::to_string(dpi) + " DPI");
      ASSERT_FALSE(text.empty());
      HWND control = window_.ControlWindow(row.control);
      RECT client;
      GetClientRect(control, &client);
      const SIZE extent = TextExtent(control, text);
      std::printf("%s at %d DPI: %ldx%ld in %ldx%ld\n", Utf8Of(text).c_str(), dpi, extent.cx,
                  extent.cy, client.right, client.bottom);
      EXPECT_LE(extent.cx + 2 * ScaleForDpi(row.sideMargin, dpi), client.right);
      EXPECT_LE(extent.cy + 2 * ScaleForDpi(row.endMargin, dpi), client.bottom);
    }
  }
}

// What the accessibility layer answers for `control`: its name and role.
struct Seen {
  bool answered = false;
  std::wstring name;
  long role = 0;
};

Seen AccessibleOf(HWND control) {
  Seen seen;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object)))) {
    return seen;
  }
  seen.answered = true;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (object->get_accName(self, &name) == S_OK && name != nullptr) seen.name = name;
  SysFreeString(name);
  VARIANT role;
  VariantInit(&role);
  if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4) seen.role = role.lVal;
  object->Release();
  return seen;
}

// Whether this system keeps dynamic annotations: Wine's oleacc answers E_NOTIMPL.
bool AnnotationsKept(HWND parent) {
  HWND scratch = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, parent, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  const bool kept = AnnotateAccessibleName(scratch, L"x");
  DestroyWindow(scratch);
  return kept;
}

TEST_F(Win32MainWindowTest, ScreenReadersHearTheLabelsCaptionAndTheResultBoxsName) {
  EXPECT_NE(
      SendMessageW(window_.ControlWindow(Control::kCaption), WM_GETDLGCODE, 0, 0) & DLGC_STATIC, 0);
  const bool kept = AnnotationsKept(window_.Window());
  if (!kept) {
    std::printf(
        "No dynamic annotations on this system (Wine's oleacc answers E_NOTIMPL): the names of "
        "the URL box and the result box and the label's static-text role cannot be read here; "
        "the label's name and the buttons' are their window texts.\n");
  }
  struct Row {
    Control control;
    const wchar_t* name;
    long role;          // 0: whatever the system's default is
    bool byAnnotation;  // only an annotation gives this name and role
  } const rows[] = {
      {Control::kCaption, L"网址", 0, false},
      {Control::kCaption, L"网址", ROLE_SYSTEM_STATICTEXT, true},
      {Control::kAbout, L"关于作者", 0, false},
      {Control::kResultBox, L"结果", 0, true},
      {Control::kUrlBox, L"网址", ROLE_SYSTEM_TEXT, true},
      {Control::kStart, L"开始获取", 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(DescriptionOf(row.control).name);
    const Seen seen = AccessibleOf(window_.ControlWindow(row.control));
    ASSERT_TRUE(seen.answered);
    if (row.byAnnotation && !kept) continue;
    EXPECT_EQ(seen.name, row.name);
    if (row.role != 0) {
      EXPECT_EQ(seen.role, row.role);
    }
  }
  // A new caption renames the label, and the URL box with it.
  services().WriteControlText(Control::kCaption, GbkFromUtf8("地址"));
  EXPECT_EQ(AccessibleOf(window_.ControlWindow(Control::kCaption)).name, L"地址");
  if (kept) {
    EXPECT_EQ(AccessibleOf(window_.ControlWindow(Control::kUrlBox)).name, L"地址");
  }
}

TEST_F(Win32MainWindowTest, WholeTextWritesAndReadsKeepCodePage936Text) {
  const Text lines = GbkFromUtf8("第一行 a@b.cn\r\n第二行\r\n");
  const Text url = GbkFromUtf8("http://例子.cn/联系");
  Text readBox;
  Text readUrl;
  Text readEmptied;
  RunOnWorkers(1, [&](int) {
    services().WriteControlText(Control::kResultBox, lines);
    readBox = services().ReadControlText(Control::kResultBox);
    services().WriteControlText(Control::kUrlBox, url);
    readUrl = services().ReadControlText(Control::kUrlBox);
    services().WriteControlText(Control::kResultBox, Text());
    readEmptied = services().ReadControlText(Control::kResultBox);
  });
  EXPECT_EQ(readBox, lines);
  EXPECT_EQ(readUrl, url);
  EXPECT_EQ(readEmptied, Text());
  // The same services on the window's own thread.
  services().WriteControlText(Control::kResultBox, lines);
  EXPECT_EQ(services().ReadControlText(Control::kResultBox), lines);
}

TEST_F(Win32MainWindowTest, ConcurrentAppendsLoseNoLineAndKeepEachWorkersOrder) {
  constexpr int kWorkers = 8;
  constexpr int kLines = 400;
  services().WriteControlText(Control::kResultBox, GbkFromUtf8("用户\r\n"));
  RunOnWorkers(kWorkers, [&](int worker) {
    for (int line = 0; line < kLines; ++line) {
      const std::string text = "w" + std::to_string(worker) + "-" + std::to_string(line) + "\r\n";
      services().AppendControlText(Control::kResultBox, MakeText(text));
    }
  });
  const Text all = services().ReadControlText(Control::kResultBox);
  const std::string_view view = View(all);
  const Text user = GbkFromUtf8("用户\r\n");
  ASSERT_EQ(view.substr(0, user.size()), View(user));
  std::vector<int> next(kWorkers, 0);
  std::size_t at = user.size();
  int total = 0;
  while (at < view.size()) {
    const std::size_t end = view.find("\r\n", at);
    ASSERT_NE(end, std::string_view::npos);
    const std::string_view line = view.substr(at, end - at);
    const std::size_t dash = line.find('-');
    ASSERT_EQ(line[0], 'w');
    const int worker = std::stoi(std::string(line.substr(1, dash - 1)));
    const int number = std::stoi(std::string(line.substr(dash + 1)));
    ASSERT_EQ(number, next[worker]) << "worker " << worker << " out of order or lost a line";
    ++next[worker];
    ++total;
    at = end + 2;
  }
  EXPECT_EQ(total, kWorkers * kLines);
}

TEST_F(Win32MainWindowTest, AWorkersReadSeesItsOwnQueuedAppends) {
  Text seen;
  RunOnWorkers(1, [&](int) {
    services().AppendControlText(Control::kResultBox, MakeText("x@y.cn\r\n"));
    seen = services().ReadControlText(Control::kResultBox);
    services().AppendControlText(Control::kResultBox, MakeText("z@y.cn\r\n"));
    services().WriteControlText(Control::kUrlBox, MakeText("url"));
  });
  EXPECT_EQ(seen, MakeText("x@y.cn\r\n"));
  // A write to another control takes in the appends queued before it.
  EXPECT_EQ(services().ReadControlText(Control::kResultBox), MakeText("x@y.cn\r\nz@y.cn\r\n"));
}

TEST_F(Win32MainWindowTest, AppendGoesAtTheEndAndLeavesTheUsersSelection) {
  services().WriteControlText(Control::kResultBox, MakeText("typed by the user"));
  SendMessageW(box(), EM_SETSEL, 2, 5);
  RunOnWorkers(1, [&](int) {
    services().AppendControlText(Control::kResultBox, MakeText("\r\na@b.cn\r\n"));
  });
  EXPECT_EQ(services().ReadControlText(Control::kResultBox),
            MakeText("typed by the user\r\na@b.cn\r\n"));
  CHARRANGE selection{};
  SendMessageW(box(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  EXPECT_EQ(selection.cpMin, 2);
  EXPECT_EQ(selection.cpMax, 5);
}

// Undo in the result box (EM_UNDO, what Ctrl+Z sends) takes back the user's own typing since the
// last append, and never a harvest's lines: an append leaves no undo step and empties the undo
// history, so typing before it stays as well.
TEST_F(Win32MainWindowTest, UndoNeverTakesBackAppendedLines) {
  struct Row {
    const char* name;
    const wchar_t* typedBefore;  // typed into the empty box
    const wchar_t* typedAfter;   // typed once the line is in, where the caret stayed
    int undos;                   // EM_UNDO after that
    const char* after;           // the box's text then
  } const rows[] = {
      {"nothing typed", L"", L"", 2, "page@example.cn\r\n"},
      {"typing before the append stays", L"mine ", L"", 2, "mine page@example.cn\r\n"},
      {"only the typing after it goes", L"mine ", L"more ", 1, "mine page@example.cn\r\n"},
      {"and undoing further changes nothing", L"mine ", L"more ", 3, "mine page@example.cn\r\n"},
  };
  const auto type = [&](const wchar_t* text) {
    for (; *text != L'\0'; ++text) SendMessageW(box(), WM_CHAR, *text, 1);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    services().WriteControlText(Control::kResultBox, Text());
    type(row.typedBefore);
    RunOnWorkers(1, [&](int) {
      services().AppendControlText(Control::kResultBox, MakeText("page@example.cn\r\n"));
    });
    // The window takes the queued line in by itself.
    const int typed = static_cast<int>(std::wcslen(row.typedBefore));
    ASSERT_TRUE(PumpUntil([&] { return GetWindowTextLengthW(box()) > typed; }));
    type(row.typedAfter);
    for (int i = 0; i < row.undos; ++i) SendMessageW(box(), EM_UNDO, 0, 0);
    EXPECT_EQ(View(services().ReadControlText(Control::kResultBox)), row.after);
  }
}

TEST_F(Win32MainWindowTest, AppendsToOtherControlsJoinTheirText) {
  services().WriteControlText(Control::kUrlBox, MakeText("http://a"));
  RunOnWorkers(1, [&](int) { services().AppendControlText(Control::kUrlBox, MakeText("/b")); });
  EXPECT_EQ(services().ReadControlText(Control::kUrlBox), MakeText("http://a/b"));
}

// Not a timed assertion: prints how long appends of 25,000, 50,000 and 100,000 lines take, one
// append call per line from a worker (as a harvest makes them), so the growth can be seen. Each
// round has a window of its own: emptying a box of many lines is slow in some rich-edit versions,
// and that is not what is measured here.
TEST(Win32MainWindowAppend, AppendOf100000LinesIsMeasured) {
  for (const int lines : {25000, 50000, 100000}) {
    MainWindow window(nullptr);
    ASSERT_TRUE(window.Create());
    ShowWindow(window.Window(), SW_SHOW);
    WindowServices& services = window.Services();
    const auto start = Clock::now();
    RunOnWorkers(1, [&](int) {
      for (int i = 0; i < lines; ++i) {
        services.AppendControlText(Control::kResultBox,
                                   MakeText("user" + std::to_string(i) + "@example.com\r\n"));
      }
    });
    const Text all = services.ReadControlText(Control::kResultBox);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::size_t count = 0;
    for (std::size_t at = View(all).find("\r\n"); at != std::string_view::npos;
         at = View(all).find("\r\n", at + 2)) {
      ++count;
    }
    EXPECT_EQ(count, static_cast<std::size_t>(lines));
    std::printf("append %d lines from a worker, then read the box: %.3f s (%.1f us a line)\n",
                lines, seconds, seconds * 1e6 / lines);
    std::fflush(stdout);
    DestroyWindow(window.Window());
  }
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// The block of the string table for each UI language: English for every English, the described
// Chinese for Chinese and for every language without a translation.
TEST(Win32WindowLanguage, EnglishOnlyForAnEnglishUiLanguage) {
  struct Case {
    const char* name;
    LANGID ui;
    LANGID texts;
  } const cases[] = {
      {"en-US", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), kEnglishTexts},
      {"en-GB", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), kEnglishTexts},
      {"zh-CN", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), kChineseTexts},
      {"zh-TW", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), kChineseTexts},
      {"de-DE", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), kChineseTexts},
      {"neutral", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), kChineseTexts},
  };
  for (const Case& c : cases) EXPECT_EQ(TextsForUiLanguage(c.ui), c.texts) << c.name;
  // This program runs in a Chinese locale (tests/app/win32/CMakeLists.txt).
  EXPECT_EQ(WindowLanguage(), kChineseTexts);
}

// The Chinese block holds the described texts, byte for byte once in code page 936; the English
// block a translation of each, in plain ASCII.
TEST(Win32WindowLanguage, EachTextInBothBlocks) {
  for (int i = 0; i < kWindowTexts; ++i) {
    const auto text = static_cast<WindowText>(i);
    SCOPED_TRACE(DescribedText(text));
    const UINT id = IDS_TEXT_CAPTION + static_cast<UINT>(i);
    EXPECT_EQ(TextFromWide(WindowString(id, kChineseTexts)), GbkFromUtf8(DescribedText(text)));
    EXPECT_EQ(WindowWords(text), WindowString(id, kChineseTexts));
    const std::wstring english = WindowString(id, kEnglishTexts);
    EXPECT_FALSE(english.empty());
    EXPECT_NE(english, WindowString(id, kChineseTexts));
    for (const wchar_t c : english) EXPECT_LT(c, 0x80) << Utf8Of(english);
  }
  EXPECT_EQ(WindowString(IDS_TEXT_NO_MATCH, kEnglishTexts),
            L"No e-mail address was found on this page.");
  EXPECT_EQ(WindowString(IDS_TEXT_MESSAGE_TITLE, kEnglishTexts), L"Information");
  // A block without a string falls back to the Chinese one; no string at all is empty.
  EXPECT_EQ(WindowString(IDS_TEXT_START, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)),
            WindowString(IDS_TEXT_START, kChineseTexts));
  EXPECT_EQ(WindowString(4000, kEnglishTexts), L"");
}

// A failure of `kind` whose facts are each told apart from the others.
HarvestFailure SampleFailure(FailureKind kind) {
  HarvestFailure failure;
  failure.kind = kind;
  failure.url = "http://url.example/";
  failure.host = "host.example";
  failure.port = 8080;
  failure.detail = "the system's words";
  failure.status = 404;
  failure.reason = "Not Found";
  failure.seconds = 61.5;
  failure.bytes = 268435456;
  return failure;
}

// How the window words `fact` of the sample, in `language`.
std::wstring SampleFact(FailureFact fact, LANGID language) {
  switch (fact) {
    case FailureFact::kUrl:
      return L"http://url.example/";
    case FailureFact::kHost:
      return L"host.example";
    case FailureFact::kProxy:
      return L"";
    case FailureFact::kPeer:
      return language == kEnglishTexts ? L"host.example port 8080" : L"host.example 的 8080 端口";
    case FailureFact::kDetail:
      return L"the system's words";
    case FailureFact::kSeconds:
      return L"61.5";
    case FailureFact::kBytes:
      return L"268435456";
    case FailureFact::kStatusLine:
      return L"404 Not Found";
  }
  return {};
}

// Every kind has its text in both blocks of the program's string table, with each of its facts in
// its place and no insert left over; the English ones in plain ASCII.
TEST(Win32FailureText, EveryKindNamesItsFactsAndLeavesNoInsertBehind) {
  for (const LANGID language : {kChineseTexts, kEnglishTexts}) {
    for (int i = 0; i < kFailureKinds; ++i) {
      const auto kind = static_cast<FailureKind>(i);
      SCOPED_TRACE(std::to_string(i) + (language == kEnglishTexts ? " in English" : ""));
      const std::wstring text = FailureText(SampleFailure(kind), language);
      EXPECT_FALSE(text.empty());
      for (std::size_t at = text.find(L'%'); at != std::wstring::npos;
           at = text.find(L'%', at + 1)) {
        EXPECT_FALSE(at + 1 < text.size() && iswdigit(text[at + 1])) << Utf8Of(text);
      }
      for (const FailureFact fact : FactsOf(kind)) {
        EXPECT_NE(text.find(SampleFact(fact, language)), std::wstring::npos) << Utf8Of(text);
      }
      if (language == kEnglishTexts) {
        for (const wchar_t c : text) EXPECT_LT(c, 0x80) << Utf8Of(text);
      }
    }
  }
  // The window's own language is the process's (Chinese here).
  EXPECT_EQ(FailureText(SampleFailure(FailureKind::kNoUrl)),
            FailureText(SampleFailure(FailureKind::kNoUrl), kChineseTexts));
}

// The texts the user reads for the common failures, in both languages: the same words as the Qt
// window's.
TEST(Win32FailureText, TheCommonFailuresReadAsDescribedAndInEnglish) {
  HarvestFailure refused = SampleFailure(FailureKind::kCannotConnect);
  refused.host = "127.0.0.1";
  refused.port = 1;
  refused.detail = "Connection refused";
  HarvestFailure proxied = refused;
  proxied.proxy = "proxy.example:3128";
  HarvestFailure noReason = SampleFailure(FailureKind::kHttpError);
  noReason.status = 599;
  noReason.reason = "";
  HarvestFailure oddHost = SampleFailure(FailureKind::kHostNotFound);
  oddHost.host = "a%2b.example";
  struct Row {
    const char* name;
    HarvestFailure failure;
    const wchar_t* described;
    const wchar_t* english;
  };
  const Row rows[] = {
      {"refused", refused, L"无法连接到 127.0.0.1 的 1 端口：Connection refused",
       L"Cannot connect to 127.0.0.1 port 1: Connection refused"},
      {"refused by a proxy", proxied,
       L"无法连接到 代理服务器 proxy.example:3128：Connection refused",
       L"Cannot connect to the proxy server proxy.example:3128: Connection refused"},
      {"unknown host", SampleFailure(FailureKind::kHostNotFound),
       L"找不到主机 host.example，请检查网址是否正确。",
       L"Host host.example was not found. Check that the URL is right."},
      {"404", SampleFailure(FailureKind::kHttpError),
       L"服务器返回错误 HTTP 404 Not Found，该网页中没有邮箱地址。",
       L"The server answered with the error HTTP 404 Not Found, and there is no e-mail address "
       L"on that page."},
      {"a status without a reason", noReason, L"服务器返回错误 HTTP 599，该网页中没有邮箱地址。",
       L"The server answered with the error HTTP 599, and there is no e-mail address on that "
       L"page."},
      {"an empty URL box", SampleFailure(FailureKind::kNoUrl),
       L"网址为空，请先输入要获取的网页地址。",
       L"The URL box is empty. Type the address of a web page first."},
      {"too large", SampleFailure(FailureKind::kCutAtSize),
       L"网页太大，只读取了前 268435456 字节，其中没有邮箱地址。",
       L"The page is too large: only its first 268435456 bytes were read, and they hold no "
       L"e-mail address."},
      {"an untrusted certificate", SampleFailure(FailureKind::kCertificateUntrusted),
       L"host.example 的证书不受信任，未建立安全连接。",
       L"The certificate of host.example is not trusted, so no secure connection was made."},
      {"an argument-like host", oddHost, L"找不到主机 a%2b.example，请检查网址是否正确。",
       L"Host a%2b.example was not found. Check that the URL is right."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Utf8Of(FailureText(row.failure, kChineseTexts)), Utf8Of(row.described));
    EXPECT_EQ(Utf8Of(FailureText(row.failure, kEnglishTexts)), Utf8Of(row.english));
  }
}

// The cursor the window asks for when the pointer is over `target`, or null when it leaves the
// choice to the class.
HCURSOR CursorOver(HWND target) {
  SetCursor(nullptr);
  SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor();
}

// While a harvest waits for a page the server holds back, the window shows the arrow with the
// hourglass over itself and its controls, and Start stays usable for a second harvest beside it;
// once all have ended, the arrow again.
TEST(Win32MainWindowBusy, TheBusyCursorShowsWhileAnyHarvestRuns) {
  WebVisitGlobalInit();
  std::atomic<bool> release{false};
  testing::LoopbackServer held([&](testing::Connection& connection, const std::string&) {
    connection.Close();
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (!release.load() && Clock::now() < limit) Sleep(5);
    connection.Send(testing::Response("HTTP/1.1 200 OK", "Content-Type: text/html\r\n",
                                      "<p>held@example.com</p>"));
  });
  testing::LoopbackHttpServer quick;
  quick.Serve("/quick", {200, "text/html", "<p>quick@example.com</p>"});
  std::atomic<int> ended{0};
  MainWindow window([&](WindowServices& services) {
    HarvestPage(services);
    ++ended;
  });
  ASSERT_TRUE(window.Create());
  ShowWindow(window.Window(), SW_SHOW);
  WindowServices& services = window.Services();
  const HCURSOR busy = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_APPSTARTING));
  const HCURSOR arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  HWND start = window.ControlWindow(Control::kStart);
  EXPECT_FALSE(window.ShowsBusy());
  EXPECT_EQ(CursorOver(window.Window()), arrow);

  services.WriteControlText(Control::kUrlBox, MakeText(held.Origin() + "/"));
  window.OnStartClicked();
  ASSERT_TRUE(PumpUntil([&] { return held.Requests().size() == 1u && window.ShowsBusy(); }));
  EXPECT_EQ(CursorOver(window.Window()), busy);
  EXPECT_EQ(CursorOver(start), busy);  // a button asks its window first
  EXPECT_TRUE(IsWindowEnabled(start));

  services.WriteControlText(Control::kUrlBox, MakeText(quick.Url("/quick")));
  window.OnStartClicked();
  ASSERT_TRUE(PumpUntil([&] { return ended.load() == 1; }));
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));  // a wrong end would show
  EXPECT_TRUE(window.ShowsBusy());
  EXPECT_EQ(CursorOver(window.Window()), busy);

  release = true;
  ASSERT_TRUE(PumpUntil([&] { return ended.load() == 2 && !window.ShowsBusy(); }));
  EXPECT_EQ(CursorOver(window.Window()), arrow);
  EXPECT_EQ(View(services.ReadControlText(Control::kResultBox)),
            "quick@example.com\r\nheld@example.com\r\n");
  DestroyWindow(window.Window());
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// What the dialog keys do with `key` pressed in the focused control of the window.
void PressDialogKey(HWND window, UINT key) {
  for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
    MSG msg{};
    msg.hwnd = GetFocus();
    msg.message = message;
    msg.wParam = key;
    msg.lParam = message == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001);
    if (!IsDialogMessageW(window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// Tabbing onto a button, and on past it, never makes it the default button, and Enter presses
// nothing: the window has no default button. The space bar still presses the focused one.
TEST(Win32MainWindowKeys, NoButtonBecomesTheDefaultAndEnterPressesNone) {
  std::atomic<int> harvests{0};
  MainWindow window([&](WindowServices&) { ++harvests; });
  ASSERT_TRUE(window.Create());
  ShowWindow(window.Window(), SW_SHOW);
  SetForegroundWindow(window.Window());
  HWND start = window.ControlWindow(Control::kStart);
  HWND about = window.ControlWindow(Control::kAbout);
  const auto buttonType = [](HWND button) {
    return static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE)) & BS_TYPEMASK;
  };
  SetFocus(window.ControlWindow(Control::kUrlBox));
  PressDialogKey(window.Window(), VK_RETURN);  // Enter in the URL box
  PressDialogKey(window.Window(), VK_TAB);     // on to Start
  ASSERT_EQ(GetFocus(), start);
  EXPECT_EQ(buttonType(start), static_cast<DWORD>(BS_PUSHBUTTON));
  EXPECT_EQ(SendMessageW(start, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON),
            0);
  PressDialogKey(window.Window(), VK_RETURN);  // Enter on Start
  PressDialogKey(window.Window(), VK_TAB);     // on to About
  ASSERT_EQ(GetFocus(), about);
  PressDialogKey(window.Window(), VK_TAB);  // on to the result box
  EXPECT_EQ(buttonType(start), static_cast<DWORD>(BS_PUSHBUTTON));
  EXPECT_EQ(buttonType(about), static_cast<DWORD>(BS_PUSHBUTTON));
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(harvests.load(), 0) << "Enter started a harvest";

  // The space bar presses the focused button.
  SetFocus(start);
  PressDialogKey(window.Window(), VK_SPACE);
  EXPECT_TRUE(PumpUntil([&] { return harvests.load() == 1; }));
  EXPECT_EQ(buttonType(start), static_cast<DWORD>(BS_PUSHBUTTON));
  DestroyWindow(window.Window());
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// As lines arrive, the box shows its newest one, as a terminal does; once the user scrolls up to
// read, it stays where they are, and it follows again once they are back at the end.
TEST_F(Win32MainWindowTest, TheResultBoxFollowsItsNewestLineUnlessTheUserScrolledUp) {
  int lines = 0;
  const auto append = [&](int count) {
    RunOnWorkers(1, [&](int) {
      for (int i = 0; i < count; ++i) {
        services().AppendControlText(
            Control::kResultBox, MakeText("line" + std::to_string(lines + i) + "@example.com\r\n"));
      }
    });
    lines += count;
    ASSERT_TRUE(PumpUntil([&] { return SendMessageW(box(), EM_GETLINECOUNT, 0, 0) == lines + 1; }));
  };
  // Whether the box's last line lies within its client area.
  const auto lastLineInView = [&] {
    RECT client;
    GetClientRect(box(), &client);
    const auto end = static_cast<LPARAM>(GetWindowTextLengthW(box()));
    POINTL at{};
    SendMessageW(box(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), end);
    return at.y >= 0 && at.y < client.bottom;
  };
  append(5);  // fits
  EXPECT_EQ(SendMessageW(box(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_TRUE(lastLineInView());
  append(200);
  EXPECT_GT(SendMessageW(box(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_TRUE(lastLineInView());

  SendMessageW(box(), WM_VSCROLL, SB_TOP, 0);  // the user scrolls up
  SendMessageW(box(), WM_VSCROLL, SB_LINEDOWN, 0);
  const LRESULT reading = SendMessageW(box(), EM_GETFIRSTVISIBLELINE, 0, 0);
  append(50);
  EXPECT_EQ(SendMessageW(box(), EM_GETFIRSTVISIBLELINE, 0, 0), reading);
  EXPECT_FALSE(lastLineInView());

  SendMessageW(box(), WM_VSCROLL, SB_BOTTOM, 0);  // and back to the end
  append(50);
  EXPECT_TRUE(lastLineInView());
  EXPECT_EQ(GetWindowLongPtrW(box(), GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(Win32MainWindowTest, ReachingAWindowThatIsGoneIsFatal) {
  WindowServices& reach = services();
  DestroyWindow(window_.Window());
  EXPECT_EXIT(reach.ReadControlText(Control::kUrlBox), ::testing::ExitedWithCode(-1),
              "指定窗口尚未载入");
}

}  // namespace
}  // namespace vantrel::win32
