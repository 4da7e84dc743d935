#include "app/cli/print_services.h"

#include <string>
#include <utility>

#include "app/cli/harvest_console.h"
#include "text/codepage.h"
#include "text/text_chars.h"

namespace vantrel {
namespace {

// Appends the UTF-8 of the code-page 936 `text` to `out` with each "\r\n" (and a lone "\r")
// written as "\n". `afterCr` says the text before ended in "\r", whose "\n" may start this one;
// it is updated for the text after. Plain ASCII (a page's addresses, mostly) is its own UTF-8.
void AppendTerminalText(std::string_view text, bool& afterCr, std::string& out) {
  const std::string utf8 = IsPlainAscii(text) ? std::string(text) : GbkToUtf8(text);
  std::size_t i = afterCr && !utf8.empty() && utf8[0] == '\n' ? 1 : 0;
  if (!utf8.empty()) afterCr = utf8.back() == '\r';
  for (;;) {
    const std::size_t cr = utf8.find('\r', i);
    out.append(utf8, i, cr == std::string::npos ? std::string::npos : cr - i);
    if (cr == std::string::npos) return;
    out.push_back('\n');
    i = cr + 1 < utf8.size() && utf8[cr + 1] == '\n' ? cr + 2 : cr + 1;
  }
}

}  // namespace

PrintServices::PrintServices(Text url, std::FILE* out, std::FILE* err)
    : url_(std::move(url)), out_(out), err_(err) {}

Text PrintServices::ReadControlText(Control control) {
  std::lock_guard<std::mutex> lock(mutex_);
  return control == Control::kUrlBox ? url_ : Text();
}

void PrintServices::WriteControlText(Control control, const Text& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (control == Control::kUrlBox) {
    url_ = text;
  } else if (control == Control::kResultBox) {
    AppendTerminalText(View(text), afterCr_, pending_);
    PrintPending();
  }
}

void PrintServices::AppendControlText(Control control, const Text& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (control == Control::kUrlBox) {
    url_ += text;
  } else if (control == Control::kResultBox) {
    AppendTerminalText(View(text), afterCr_, pending_);
    if (pending_.size() >= kPrintBlockBytes) PrintPending();
  }
}

void PrintServices::Print(std::string_view utf8) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.append(utf8);
  afterCr_ = false;
  if (pending_.size() >= kPrintBlockBytes) PrintPending();
}

int PrintServices::ShowMessage(const Text& message, int /*style*/,
                               const std::optional<Text>& /*title*/) {
  std::string line;
  bool afterCr = false;
  AppendTerminalText(View(message), afterCr, line);
  line.push_back('\n');
  Say(line);
  return 1;
}

void PrintServices::Say(std::string_view line) {
  std::lock_guard<std::mutex> lock(mutex_);
  PrintPending();
  std::fflush(out_);
  WriteText(err_, line);
  std::fflush(err_);
}

bool PrintServices::Flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  PrintPending();
  return written_ && std::fflush(out_) == 0 && std::ferror(out_) == 0;
}

void PrintServices::PrintPending() {
  // Appends are whole texts, so a block never splits a character.
  if (pending_.empty()) return;
  if (!WriteText(out_, pending_)) written_ = false;
  pending_.clear();
}

}  // namespace vantrel
