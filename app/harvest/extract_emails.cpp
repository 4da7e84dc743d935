#include "app/harvest/extract_emails.h"

#include <utility>

#include "match/find_emails.h"
#include "text/codepage.h"

namespace vantrel {

namespace {

const Text& CreateFailedMessage() {
  static const Text message = GbkFromUtf8("正则创建失败，请检查正则表达式语句是否有误！");
  return message;
}

const Text& NoMatchMessage() {
  static const Text message = GbkFromUtf8("匹配失败，请检检查正则语句是否有误，数量：0");
  return message;
}

constexpr int kMessageStyle = kMbOk | kMbIconError;  // 16

// Appends the addresses `found` holds, or shows why there are none.
int AppendFound(const FoundMatches& found, WindowServices& services) {
  if (!found.ok()) {
    services.ShowMessage(CreateFailedMessage(), kMessageStyle);
    return 0;
  }
  if (found.texts().empty()) {
    services.ShowMessage(NoMatchMessage(), kMessageStyle);
    return 0;
  }
  Text line;  // one buffer for every line, so that a line costs no allocation of its own
  for (const Text& match : found.texts()) {
    line.assign(match);
    line.append("\r\n");
    services.AppendControlText(Control::kResultBox, line);
  }
  return static_cast<int>(found.texts().size());
}

}  // namespace

int ExtractEmails(const Text& text, WindowServices& services) {
  return AppendFound(FindEmails(text), services);
}

int ExtractEmails(Text&& text, WindowServices& services) {
  return AppendFound(FindEmails(std::move(text)), services);
}

}  // namespace vantrel
