// A harvest from the Start button to the result box, against pages served on the loopback.
#include "app/seam/harvest_page.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/qt/main_window.h"
#include "app/qt/qt_text.h"
#include "net/fetch_settings.h"
#include "tests/app/endless_page.h"
#include "tests/app/qt/qt_application.h"
#include "tests/net/loopback_http_server.h"
#include "tests/net/loopback_server.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

using testing::BoxRecorder;
using testing::HttpResponse;
using testing::LoopbackHttpServer;
using testing::WaitFor;

const char kNoMatch[] = "匹配失败，请检检查正则语句是否有误，数量：0";

std::string Gbk(const std::string& utf8) { return std::string(View(GbkFromUtf8(utf8))); }

class HarvestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FetchSettings settings;
    settings.connectTimeout = std::chrono::milliseconds(5000);
    settings.stallTimeout = std::chrono::milliseconds(5000);
    SetFetchSettings(settings);
    window_ = std::make_unique<MainWindow>([this](WindowServices& services) {
      HarvestPage(services);
      ++finished_;
    });
    window_->show();
  }
  void TearDown() override {
    // No harvest may outlive the window it writes to.
    EXPECT_TRUE(WaitFor([&] { return finished_.load() == started_; }));
    SetFetchSettings(FetchSettings{});
  }

  // Types `url` into the URL box and presses Start once.
  void Start(const std::string& url) {
    window_->SetControlText(Control::kUrlBox, GbkFromUtf8(url));
    QTest::mouseClick(window_->ControlWidget(Control::kStart), Qt::LeftButton);
    ++started_;
  }
  bool WaitForHarvests() {
    return WaitFor([&] { return finished_.load() == started_; });
  }
  std::string Box() { return GbkToUtf8(View(window_->ControlText(Control::kResultBox))); }

  LoopbackHttpServer server_;
  std::unique_ptr<MainWindow> window_;
  std::atomic<int> finished_{0};
  int started_ = 0;
};

TEST_F(HarvestTest, AddressesAreAppendedAfterWhatTheBoxHolds) {
  server_.Serve("/contact", {200, "text/html",
                             "<p>Mail a@b.c or X.Y@Z.W, sales@shop.example.com; a@b.c again.</p>"});
  window_->SetControlText(Control::kResultBox, GbkFromUtf8("old"));
  Start(server_.Url("/contact"));
  ASSERT_TRUE(WaitForHarvests());
  EXPECT_EQ(Box(), "olda@b.c\r\nX.Y@Z.W\r\nsales@shop.example.com\r\na@b.c\r\n");
  // The same page again: its lines once more.
  Start(server_.Url("/contact"));
  ASSERT_TRUE(WaitForHarvests());
  EXPECT_EQ(Box(),
            "olda@b.c\r\nX.Y@Z.W\r\nsales@shop.example.com\r\na@b.c\r\n"
            "a@b.c\r\nX.Y@Z.W\r\nsales@shop.example.com\r\na@b.c\r\n");
}

// A page without an address shows the search's message; a fetch that failed, or an error page
// without an address, says why instead. Either way the box is left as it was.
TEST_F(HarvestTest, NothingFoundShowsWhyInTheErrorBoxAndLeavesTheBoxAlone) {
  server_.Serve("/plain", {200, "text/html", "<p>no addresses here</p>"});
  server_.Serve("/missing", {404, "text/html", ""});
  const testing::ClosedPort closed = testing::UnusedPort();
  const std::string port = std::to_string(closed.port());
  struct Row {
    const char* name;
    std::string url;
    std::string text;  // the box's whole text, or its start when `prefix`
    bool prefix;       // followed by the system's own words
  };
  const Row rows[] = {
      {"page without addresses", server_.Url("/plain"), kNoMatch, false},
      {"empty URL", "", "网址为空，请先输入要获取的网页地址。", false},
      {"refused", "http://127.0.0.1:" + port + "/", "无法连接到 127.0.0.1 的 " + port + " 端口：",
       true},
      {"unknown host", "http://nosuch.invalid/contact",
       "找不到主机 nosuch.invalid，请检查网址是否正确。", false},
      {"empty error page", server_.Url("/missing"),
       "服务器返回错误 HTTP 404 Not Found，该网页中没有邮箱地址。", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BoxRecorder boxes;
    window_->SetControlText(Control::kResultBox, GbkFromUtf8("kept\r\n"));
    Start(row.url);
    ASSERT_TRUE(WaitForHarvests());
    ASSERT_EQ(boxes.Count(), 1u);
    const testing::SeenBox seen = boxes.Seen()[0];
    if (row.prefix) {
      EXPECT_TRUE(seen.text.startsWith(QString::fromStdString(row.text)))
          << seen.text.toStdString();
      EXPECT_GT(seen.text.size(), QString::fromStdString(row.text).size());
    } else {
      EXPECT_EQ(seen.text, QString::fromStdString(row.text));
    }
    EXPECT_EQ(seen.title, QStringLiteral("信息："));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(Box(), "kept\r\n");
  }
}

// While a harvest waits for a page that the server holds back, the window shows the busy cursor,
// Start stays usable and a second harvest runs beside the first; once both have ended, the cursor
// is the window's own again.
TEST_F(HarvestTest, TheWindowShowsItIsBusyWhileAHarvestRuns) {
  std::atomic<bool> release{false};
  testing::LoopbackServer held([&](testing::Connection& connection, const std::string&) {
    connection.Close();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!release.load() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    connection.Send(testing::Response("HTTP/1.1 200 OK", "Content-Type: text/html\r\n",
                                      "<p>held@example.com</p>"));
  });
  // Lets the held page go however the test ends, before the server waits for its handler.
  const std::unique_ptr<std::atomic<bool>, void (*)(std::atomic<bool>*)> releaseAtEnd(
      &release, [](std::atomic<bool>* flag) { *flag = true; });
  server_.Serve("/quick", {200, "text/html", "<p>quick@example.com</p>"});
  EXPECT_NE(window_->cursor().shape(), Qt::BusyCursor);

  Start(held.Origin() + "/");
  ASSERT_TRUE(WaitFor([&] { return held.Requests().size() == 1u; }));
  EXPECT_TRUE(WaitFor([&] { return window_->cursor().shape() == Qt::BusyCursor; }));
  QWidget* start = window_->ControlWidget(Control::kStart);
  EXPECT_TRUE(start->isEnabled());

  // A second harvest ends while the first still waits; the window stays busy.
  Start(server_.Url("/quick"));
  ASSERT_TRUE(WaitFor([&] { return finished_.load() == 1; }));
  EXPECT_EQ(Box(), "quick@example.com\r\n");
  QTest::qWait(100);  // time for a wrong end of the busy state to show
  EXPECT_EQ(window_->cursor().shape(), Qt::BusyCursor);

  release = true;
  ASSERT_TRUE(WaitForHarvests());
  EXPECT_EQ(Box(), "quick@example.com\r\nheld@example.com\r\n");
  // The window's own cursor again: the arrow.
  EXPECT_TRUE(WaitFor([&] { return window_->cursor().shape() == Qt::ArrowCursor; }));
}

TEST_F(HarvestTest, AnErrorPageIsSearchedLikeAnyOther) {
  server_.Serve("/gone", {404, "text/html", "Gone. Write to webmaster@example.org"});
  Start(server_.Url("/gone"));
  ASSERT_TRUE(WaitForHarvests());
  EXPECT_EQ(Box(), "webmaster@example.org\r\n");
}

TEST_F(HarvestTest, UtfEightAndGbkPagesListTheSameAddresses) {
  const std::string page =
      "<p>联系邮箱：admin@example.com　客服：kefu@例子.cn、support@example.cn</p>";
  const std::string expected = "admin@example.com\r\nsupport@example.cn\r\n";
  struct Row {
    const char* name;
    std::string contentType;
    std::string body;
  };
  const Row rows[] = {
      {"GBK, declared", "text/html; charset=GBK", Gbk(page)},
      {"GBK, undeclared", "text/html", Gbk(page)},
      {"UTF-8, declared", "text/html; charset=utf-8", page},
      {"UTF-8, in a meta tag", "text/html", "<meta charset=\"utf-8\">" + page},
      {"UTF-8, undeclared", "text/html", page},
      {"UTF-8, no Content-Type", "", page},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server_.Serve("/page", {200, row.contentType, row.body});
    window_->SetControlText(Control::kResultBox, Text());
    Start(server_.Url("/page"));
    ASSERT_TRUE(WaitForHarvests());
    EXPECT_EQ(Box(), expected);
  }
}

TEST_F(HarvestTest, PagesAreReadInTheEncodingABrowserWouldChoose) {
  const std::string ascii = "<p>Write to abc@example.com</p>";
  const std::string contact = "<p>联系邮箱：admin@example.com</p>";
  struct Row {
    const char* name;
    std::string contentType;
    std::string body;
    std::string expected;
  };
  const Row rows[] = {
      {"a wrong UTF-16 meta on an ASCII page", "text/html", "<meta charset=\"utf-16\">" + ascii,
       "abc@example.com\r\n"},
      {"a UTF-16 meta inside a comment", "text/html",
       "<!-- <meta charset=\"utf-16le\"> -->" + ascii, "abc@example.com\r\n"},
      {"a UTF-8 mark over a GBK label", "text/html; charset=gbk", "\xEF\xBB\xBF" + contact,
       "admin@example.com\r\n"},
      {"utf-16 label, little-endian bytes", "text/plain; charset=utf-16",
       std::string("x\0@\0y\0.\0z\0", 10), "x@y.z\r\n"},
      {"unknown label ignored for UTF-8 bytes", "text/html; charset=x-no-such-set", contact,
       "admin@example.com\r\n"},
      {"latin1 names windows-1252", "text/html; charset=latin1", "caf\xE9 \x80 x@y.z", "x@y.z\r\n"},
      {"no look-alike for a character the code page lacks", "text/html; charset=utf-8",
       "x²@y.com Ýo@z.com me@ex\u00ADample.com ok@fine.com", "o@z.com\r\nok@fine.com\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server_.Serve("/page", {200, row.contentType, row.body});
    window_->SetControlText(Control::kResultBox, Text());
    Start(server_.Url("/page"));
    ASSERT_TRUE(WaitForHarvests());
    EXPECT_EQ(Box(), row.expected);
  }
}

TEST_F(HarvestTest, AnEndlessPageIsHarvestedAsFarAsTheBoundWithoutABox) {
  testing::LoopbackServer endless(testing::EndlessPage(64 * 1024));
  BoxRecorder boxes;
  Start(endless.Origin() + "/");
  ASSERT_TRUE(WaitFor([&] { return finished_.load() == started_; }, 120000));
  EXPECT_EQ(boxes.Count(), 0u);
  // The default bound, 256 MB, holds 4,096 blocks of 64 kB.
  EXPECT_EQ(Box(), testing::EndlessPageAddresses(4096, "\r\n"));
}

// A page that trickles for ever ends at the time bound (shortened here through the settings), and
// what arrived is harvested without a box.
TEST_F(HarvestTest, ATricklingPageEndsAtTheTimeBoundWithWhatArrived) {
  FetchSettings settings = CurrentFetchSettings();
  settings.maxTime = std::chrono::milliseconds(1500);
  SetFetchSettings(settings);
  testing::LoopbackServer trickling(testing::TricklingPage("slow@example.com "));
  BoxRecorder boxes;
  const auto start = std::chrono::steady_clock::now();
  Start(trickling.Origin() + "/");
  ASSERT_TRUE(WaitFor([&] { return finished_.load() == started_; }, 8000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(Box(), "slow@example.com\r\n");
}

TEST_F(HarvestTest, TwentyHarvestsAtOnceLoseNoLine) {
  constexpr int kPages = 20;
  constexpr int kAddresses = 50;
  std::vector<HttpResponse> pages;
  for (int p = 0; p < kPages; ++p) {
    std::string body;
    for (int a = 0; a < kAddresses; ++a) {
      body += "mail p" + std::to_string(p) + "a" + std::to_string(a) + "@example.com, ";
    }
    pages.push_back({200, "text/html", body});
  }
  server_.ServeInTurn("/many", pages);
  for (int p = 0; p < kPages; ++p) Start(server_.Url("/many"));
  ASSERT_TRUE(WaitForHarvests());
  EXPECT_EQ(server_.Requests(), kPages);

  const QStringList lines = QString::fromStdString(Box()).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), kPages * kAddresses);
  // Every page's addresses arrive, each page's in its own order.
  std::vector<int> next(kPages, 0);
  for (const QString& line : lines) {
    const qsizetype a = line.indexOf('a');
    const int p = line.mid(1, a - 1).toInt();
    ASSERT_GE(p, 0);
    ASSERT_LT(p, kPages);
    EXPECT_EQ(line, QStringLiteral("p%1a%2@example.com").arg(p).arg(next[p]));
    ++next[p];
  }
}

}  // namespace
}  // namespace vantrel
