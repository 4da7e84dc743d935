// The Qt window's words for each kind of failed harvest, in the described Chinese and in English:
// every kind worded, with each of its facts in its place and no argument left over, and the texts
// the user reads for the common failures.
#include "app/qt/failure_text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <memory>
#include <string>

#include "tests/app/qt/qt_application.h"

namespace vantrel {
namespace {

// A failure of `kind` whose facts are each told apart from the others.
HarvestFailure Sample(FailureKind kind) {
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

// How the Qt window words `fact` of the sample, in English or the described Chinese.
QString SampleFact(FailureFact fact, bool english) {
  switch (fact) {
    case FailureFact::kUrl:
      return QStringLiteral("http://url.example/");
    case FailureFact::kHost:
      return QStringLiteral("host.example");
    case FailureFact::kProxy:
      return QString();
    case FailureFact::kPeer:
      return english ? QStringLiteral("host.example port 8080")
                     : QStringLiteral("host.example 的 8080 端口");
    case FailureFact::kDetail:
      return QStringLiteral("the system's words");
    case FailureFact::kSeconds:
      return QStringLiteral("61.5");
    case FailureFact::kBytes:
      return QStringLiteral("268435456");
    case FailureFact::kStatusLine:
      return QStringLiteral("404 Not Found");
  }
  return {};
}

TEST(FailureText, EveryKindNamesItsFactsAndLeavesNoArgumentBehind) {
  const QRegularExpression argument(QStringLiteral("%[0-9]"));
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "described");
    std::unique_ptr<testing::EnglishWindow> translation;
    if (english) translation = std::make_unique<testing::EnglishWindow>();
    for (int i = 0; i < kFailureKinds; ++i) {
      const auto kind = static_cast<FailureKind>(i);
      SCOPED_TRACE(i);
      const QString text = FailureText(Sample(kind));
      EXPECT_FALSE(text.isEmpty());
      EXPECT_FALSE(text.contains(argument)) << text.toStdString();
      for (const FailureFact fact : FactsOf(kind)) {
        EXPECT_TRUE(text.contains(SampleFact(fact, english))) << text.toStdString();
      }
      // The English texts are plain ASCII besides the facts: nothing left in Chinese.
      if (english) {
        for (const QChar c : text) EXPECT_LT(c.unicode(), 0x80) << text.toStdString();
      }
    }
  }
}

TEST(FailureText, TheCommonFailuresReadAsDescribedAndInEnglish) {
  HarvestFailure proxied = Sample(FailureKind::kCannotConnect);
  proxied.proxy = "proxy.example:3128";
  proxied.detail = "Connection refused";
  HarvestFailure refused = Sample(FailureKind::kCannotConnect);
  refused.host = "127.0.0.1";
  refused.port = 1;
  refused.detail = "Connection refused";
  HarvestFailure noReason = Sample(FailureKind::kHttpError);
  noReason.status = 599;
  noReason.reason = "";
  // A fact that looks like an argument is shown as it is.
  HarvestFailure oddHost = Sample(FailureKind::kHostNotFound);
  oddHost.host = "a%2b.example";
  struct Row {
    const char* name;
    HarvestFailure failure;
    const char* described;
    const char* english;
  };
  const Row rows[] = {
      {"refused", refused, "无法连接到 127.0.0.1 的 1 端口：Connection refused",
       "Cannot connect to 127.0.0.1 port 1: Connection refused"},
      {"refused by a proxy", proxied,
       "无法连接到 代理服务器 proxy.example:3128：Connection refused",
       "Cannot connect to the proxy server proxy.example:3128: Connection refused"},
      {"unknown host", Sample(FailureKind::kHostNotFound),
       "找不到主机 host.example，请检查网址是否正确。",
       "Host host.example was not found. Check that the URL is right."},
      {"404", Sample(FailureKind::kHttpError),
       "服务器返回错误 HTTP 404 Not Found，该网页中没有邮箱地址。",
       "The server answered with the error HTTP 404 Not Found, and there is no e-mail address on "
       "that page."},
      {"a status without a reason", noReason, "服务器返回错误 HTTP 599，该网页中没有邮箱地址。",
       "The server answered with the error HTTP 599, and there is no e-mail address on that page."},
      {"an empty URL box", Sample(FailureKind::kNoUrl), "网址为空，请先输入要获取的网页地址。",
       "The URL box is empty. Type the address of a web page first."},
      {"too large", Sample(FailureKind::kCutAtSize),
       "网页太大，只读取了前 268435456 字节，其中没有邮箱地址。",
       "The page is too large: only its first 268435456 bytes were read, and they hold no e-mail "
       "address."},
      {"an untrusted certificate", Sample(FailureKind::kCertificateUntrusted),
       "host.example 的证书不受信任，未建立安全连接。",
       "The certificate of host.example is not trusted, so no secure connection was made."},
      {"an argument-like host", oddHost, "找不到主机 a%2b.example，请检查网址是否正确。",
       "Host a%2b.example was not found. Check that the URL is right."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FailureText(row.failure).toStdString(), row.described);
    testing::EnglishWindow english;
    EXPECT_EQ(FailureText(row.failure).toStdString(), row.english);
  }
}

}  // namespace
}  // namespace vantrel
