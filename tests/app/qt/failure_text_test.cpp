// The Qt window's words for each kind of failed harvest: every kind worded, with each of its facts
// in its place and no argument left over, and the texts the user reads for the common failures.
#include "app/qt/failure_text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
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

// How the Qt window words `fact` of the sample.
QString SampleFact(FailureFact fact) {
  switch (fact) {
    case FailureFact::kUrl:
      return QStringLiteral("http://url.example/");
    case FailureFact::kHost:
      return QStringLiteral("host.example");
    case FailureFact::kProxy:
      return QString();
    case FailureFact::kPeer:
      return QStringLiteral("host.example 的 8080 端口");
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
  for (int i = 0; i < kFailureKinds; ++i) {
    const auto kind = static_cast<FailureKind>(i);
    SCOPED_TRACE(i);
    const QString text = FailureText(Sample(kind));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(argument)) << text.toStdString();
    for (const FailureFact fact : FactsOf(kind)) {
      EXPECT_TRUE(text.contains(SampleFact(fact))) << text.toStdString();
    }
  }
}

TEST(FailureText, TheCommonFailuresReadAsDescribed) {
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
    const char* text;
  };
  const Row rows[] = {
      {"refused", refused, "无法连接到 127.0.0.1 的 1 端口：Connection refused"},
      {"refused by a proxy", proxied,
       "无法连接到 代理服务器 proxy.example:3128：Connection refused"},
      {"unknown host", Sample(FailureKind::kHostNotFound),
       "找不到主机 host.example，请检查网址是否正确。"},
      {"404", Sample(FailureKind::kHttpError),
       "服务器返回错误 HTTP 404 Not Found，该网页中没有邮箱地址。"},
      {"a status without a reason", noReason, "服务器返回错误 HTTP 599，该网页中没有邮箱地址。"},
      {"an empty URL box", Sample(FailureKind::kNoUrl), "网址为空，请先输入要获取的网页地址。"},
      {"too large", Sample(FailureKind::kCutAtSize),
       "网页太大，只读取了前 268435456 字节，其中没有邮箱地址。"},
      {"an untrusted certificate", Sample(FailureKind::kCertificateUntrusted),
       "host.example 的证书不受信任，未建立安全连接。"},
      {"an argument-like host", oddHost, "找不到主机 a%2b.example，请检查网址是否正确。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FailureText(row.failure).toStdString(), row.text);
  }
}

}  // namespace
}  // namespace vantrel
