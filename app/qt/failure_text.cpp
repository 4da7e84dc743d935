/*
 * Turns a HarvestFailure into the window's translated sentence. A constant table holds one wording
 * per FailureKind, and compile-time checks prove it has one row per kind in the enumeration's
 * order, so the kind's value indexes it directly. FactsOf names the facts that fill a wording's
 * %1, %2 and %3. FactText renders each fact as text, and FailureText substitutes them all in one
 * arg call. Texts typed into the URL box are decoded as code page 936, system details in the local
 * 8-bit encoding, and reason phrases as Latin-1.
 */
#include "app/qt/failure_text.h"

#include <QCoreApplication>
#include <QStringList>
#include <iterator>

#include "app/qt/qt_text.h"

namespace vantrel {
namespace {

// One table row; the kind is kept beside the text for the row-order check and to choose which
// facts fill the wording.
struct Wording {
  FailureKind kind;
  const char* source;  // UTF-8; its arguments are FactsOf(kind), in order
};

// The window's text for each kind, in the enumeration's order, as translation sources.
constexpr Wording kWordings[] = {
    {FailureKind::kNoUrl,
     QT_TRANSLATE_NOOP("HarvestFailure", "网址为空，请先输入要获取的网页地址。")},
    {FailureKind::kBadUrl, QT_TRANSLATE_NOOP("HarvestFailure", "无法获取网址 %1：%2")},
    {FailureKind::kHostNotFound,
     QT_TRANSLATE_NOOP("HarvestFailure", "找不到主机 %1，请检查网址是否正确。")},
    {FailureKind::kProxyNotFound, QT_TRANSLATE_NOOP("HarvestFailure", "找不到代理服务器 %1。")},
    {FailureKind::kCannotConnect, QT_TRANSLATE_NOOP("HarvestFailure", "无法连接到 %1：%2")},
    {FailureKind::kConnectTimedOut, QT_TRANSLATE_NOOP("HarvestFailure", "连接 %1 超时（%2 秒）。")},
    {FailureKind::kStalled, QT_TRANSLATE_NOOP("HarvestFailure", "%1 停止发送数据，网页没有收完。")},
    {FailureKind::kTooSlow, QT_TRANSLATE_NOOP("HarvestFailure", "从 %1 接收网页太慢，已停止。")},
    {FailureKind::kNoResponseInTime,
     QT_TRANSLATE_NOOP("HarvestFailure", "%2 秒内没有收到 %1 的响应。")},
    {FailureKind::kTimedOut, QT_TRANSLATE_NOOP("HarvestFailure", "与 %1 通信超时（%2 秒）：%3")},
    {FailureKind::kCertificateUntrusted,
     QT_TRANSLATE_NOOP("HarvestFailure", "%1 的证书不受信任，未建立安全连接。")},
    {FailureKind::kCertificateNameMismatch,
     QT_TRANSLATE_NOOP("HarvestFailure", "证书与主机名 %1 不符，未建立安全连接。")},
    {FailureKind::kSecureConnectionFailed,
     QT_TRANSLATE_NOOP("HarvestFailure", "与 %1 的安全连接失败：%2")},
    {FailureKind::kTooManyRedirects,
     QT_TRANSLATE_NOOP("HarvestFailure", "网页重定向次数过多，最后一次转到 %1。")},
    {FailureKind::kHeaderTooLarge,
     QT_TRANSLATE_NOOP("HarvestFailure", "%1 的响应头太大，无法读取。")},
    {FailureKind::kNotHttp, QT_TRANSLATE_NOOP("HarvestFailure", "%1 的应答不是 HTTP 响应。")},
    {FailureKind::kNoReply, QT_TRANSLATE_NOOP("HarvestFailure", "%1 没有应答就关闭了连接。")},
    {FailureKind::kTransferBroken,
     QT_TRANSLATE_NOOP("HarvestFailure", "从 %1 接收网页时连接中断：%2")},
    {FailureKind::kHttpError,
     QT_TRANSLATE_NOOP("HarvestFailure", "服务器返回错误 HTTP %1，该网页中没有邮箱地址。")},
    {FailureKind::kCutAtSize,
     QT_TRANSLATE_NOOP("HarvestFailure", "网页太大，只读取了前 %1 字节，其中没有邮箱地址。")},
    {FailureKind::kCutAtTime,
     QT_TRANSLATE_NOOP("HarvestFailure",
                       "网页在 %1 秒内没有收完，只收到 %2 字节，其中没有邮箱地址。")},
    {FailureKind::kOther, QT_TRANSLATE_NOOP("HarvestFailure", "无法获取网页：%1")},
};
// Adding a kind to the enumeration without adding a row here stops the build.
static_assert(std::size(kWordings) == kFailureKinds, "a text for every kind");

// Evaluated at compile time: a row out of place would make FailureText pair a kind with another
// kind's wording.
constexpr bool RowsInKindOrder() {
  for (int i = 0; i < kFailureKinds; ++i) {
    if (kWordings[i].kind != static_cast<FailureKind>(i)) return false;
  }
  return true;
}
static_assert(RowsInKindOrder(), "the rows follow the enumeration");

// The context must match the QT_TRANSLATE_NOOP marks, or no translation is found and the Chinese
// source comes back unchanged.
QString Translate(const char* source) {
  return QCoreApplication::translate("HarvestFailure", source);
}

// A host name, URL or proxy as typed into the URL box: code page 936.
QString FromBox(const std::string& text) { return QStringFromText(MakeText(text)); }

QString FactText(const HarvestFailure& failure, FailureFact fact) {
  switch (fact) {
    case FailureFact::kUrl:
      return FromBox(failure.url);
    case FailureFact::kHost:
      return FromBox(failure.host);
    case FailureFact::kProxy:
      return FromBox(failure.proxy);
    case FailureFact::kPeer:
      // Where the request went: the host's port, or the proxy it went through.
      if (!failure.proxy.empty()) {
        return Translate(QT_TRANSLATE_NOOP("HarvestFailure", "代理服务器 %1"))
            .arg(FromBox(failure.proxy));
      }
      // A direct request names the host and its port; for example, host example.com and port 443
      // fill %1 and %2.
      return Translate(QT_TRANSLATE_NOOP("HarvestFailure", "%1 的 %2 端口"))
          .arg(FromBox(failure.host), QString::number(failure.port));
    case FailureFact::kDetail:
      // The system's or the library's words, in the encoding of the program's locale.
      return QString::fromLocal8Bit(failure.detail.data(),
                                    static_cast<qsizetype>(failure.detail.size()));
    case FailureFact::kSeconds:
      // Always one decimal place: 30 seconds reads "30.0" and 2.5 seconds reads "2.5".
      return QString::number(failure.seconds, 'f', 1);
    case FailureFact::kBytes:
      return QString::number(failure.bytes);
    case FailureFact::kStatusLine:
      // "404 Not Found", or "404" without a reason phrase.
      return failure.reason.empty()
                 ? QString::number(failure.status)
                 : QString::number(failure.status) + QLatin1Char(' ') +
                       QString::fromLatin1(failure.reason.data(),
                                           static_cast<qsizetype>(failure.reason.size()));
  }
  // Reached only for a value outside FailureFact; the argument is then empty.
  return {};
}

}  // namespace

QString FailureText(const HarvestFailure& failure) {
  const auto index = static_cast<std::size_t>(failure.kind);
  // A kind beyond the table falls back to the last row, kOther, and its facts then come from that
  // row's kind rather than the failure's.
  const Wording& wording =
      index < std::size(kWordings) ? kWordings[index] : kWordings[std::size(kWordings) - 1];
  QStringList facts;
  for (const FailureFact fact : FactsOf(wording.kind)) facts.append(FactText(failure, fact));
  // All arguments at once, so that a fact holding "%2" is never taken for an argument.
  const QString text = Translate(wording.source);
  // A wording with no facts is returned as translated, with nothing substituted; the wordings here
  // use at most %1 to %3.
  switch (facts.size()) {
    case 0:
      return text;
    case 1:
      return text.arg(facts[0]);
    case 2:
      return text.arg(facts[0], facts[1]);
    default:
      return text.arg(facts[0], facts[1], facts[2]);
  }
}

}  // namespace vantrel
