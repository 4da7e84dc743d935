/*
 * Feeds one input's extraction into a shared PrintServices. URL reads pass through, and whole
 * writes to the result box are dropped. Each appended address is trimmed, dropped as a repeat
 * ignoring ASCII case when asked, counted, and printed after prefix_ unless only counting.
 * Messages are kept in held_ instead of being shown.
 */
#include "app/cli/input_services.h"

#include <utility>

#include "text/codepage.h"
#include "text/text_chars.h"
#include "text/text_ops.h"

namespace vantrel {
namespace {

std::string Utf8Of(std::string_view text) {
  return IsPlainAscii(text) ? std::string(text) : GbkToUtf8(text);
}

// `text` without the line break at its end.
std::string_view WithoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

InputServices::InputServices(PrintServices& printer, std::string prefix, bool unique, bool count)
    : printer_(printer), prefix_(std::move(prefix)), unique_(unique), count_(count) {}

void InputServices::WriteControlText(Control control, const Text& text) {
  if (control != Control::kResultBox) printer_.WriteControlText(control, text);
}

void InputServices::AppendControlText(Control control, const Text& text) {
  if (control != Control::kResultBox) {
    printer_.AppendControlText(control, text);
    return;
  }
  const std::string_view address = WithoutLineEnd(View(text));
  // ToLowerCase steps over double-byte characters, whose second byte may look like a letter.
  if (unique_ && !seen_.insert(std::string(View(ToLowerCase(address)))).second) return;
  // Counted whether or not it is printed, so taken() also serves the count mode.
  ++taken_;
  if (!count_) printer_.Print(prefix_ + Utf8Of(address) + "\n");
}

int InputServices::ShowMessage(const Text& message, int /*style*/,
                               const std::optional<Text>& /*title*/) {
  held_.push_back(Utf8Of(View(message)));
  return 1;
}

}  // namespace vantrel
