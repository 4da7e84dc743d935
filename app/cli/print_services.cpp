#include "app/cli/print_services.h"

#include <string>
#include <utility>

#include "text/codepage.h"
#include "text/text_chars.h"

namespace vantrel {
namespace {

// UTF-8 of the code-page 936 `text` with each "\r\n" (and a lone "\r") written as "\n". Plain ASCII
// (a page's addresses, mostly) is its own UTF-8.
std::string TerminalText(std::string_view text) {
  const std::string utf8 = IsPlainAscii(text) ? std::string(text) : GbkToUtf8(text);
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  for (;;) {
    const std::size_t cr = utf8.find('\r', i);
    out.append(utf8, i, cr == std::string::npos ? std::string::npos : cr - i);
    if (cr == std::string::npos) return out;
    out.push_back('\n');
    i = cr + 1 < utf8.size() && utf8[cr + 1] == '\n' ? cr + 2 : cr + 1;
  }
}

}  // namespace

PrintServices::PrintServices(Text url, std::FILE* out, std::FILE* err)
    : url_(std::move(url)), out_(out), err_(err) {}

Text PrintServices::ReadControlText(Control control) {
  std::lock_guard<std::mutex> lock(mutex_);
  return control == Control::编辑框1 ? url_ : Text();
}

void PrintServices::WriteControlText(Control control, const Text& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (control == Control::编辑框1) {
    url_ = text;
  } else if (control == Control::超级编辑框1) {
    pending_.append(View(text));
    PrintPending(true);
  }
}

void PrintServices::AppendControlText(Control control, const Text& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (control == Control::编辑框1) {
    url_ += text;
  } else if (control == Control::超级编辑框1) {
    pending_.append(View(text));
    if (pending_.size() >= kPrintBlockBytes) PrintPending(false);
  }
}

int PrintServices::ShowMessage(const Text& message, int /*style*/,
                               const std::optional<Text>& /*title*/) {
  std::lock_guard<std::mutex> lock(mutex_);
  PrintPending(true);
  std::string line = TerminalText(View(message));
  line.push_back('\n');
  std::fflush(out_);
  std::fwrite(line.data(), 1, line.size(), err_);
  std::fflush(err_);
  return 1;
}

bool PrintServices::Flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  PrintPending(true);
  return std::fflush(out_) == 0 && std::ferror(out_) == 0;
}

void PrintServices::PrintPending(bool all) {
  // Appends are whole texts, so a block never splits a character; a "\r" at its end waits for
  // the "\n" that may follow in the next append.
  std::size_t n = pending_.size();
  if (!all && n > 0 && pending_[n - 1] == '\r') --n;
  if (n == 0) return;
  const std::string printed = TerminalText(std::string_view(pending_).substr(0, n));
  pending_.erase(0, n);
  std::fwrite(printed.data(), 1, printed.size(), out_);
}

}  // namespace vantrel
