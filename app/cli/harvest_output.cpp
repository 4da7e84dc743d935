#include "app/cli/harvest_output.h"

#include <cerrno>
#include <system_error>

#include "app/cli/harvest_console.h"
#include "text/codepage.h"
#include "text/text_chars.h"

namespace vantrel {

void HarvestOutput::PrintAddress(std::string_view prefix, std::string_view address) {
  pending_.append(prefix);
  // Plain ASCII (a page's addresses, mostly) is its own UTF-8.
  if (IsPlainAscii(address)) {
    pending_.append(address);
  } else {
    pending_.append(GbkToUtf8(address));
  }
  pending_.push_back('\n');
  if (pending_.size() >= kPrintBlockBytes) PrintPending();
}

void HarvestOutput::Print(std::string_view utf8) {
  pending_.append(utf8);
  if (pending_.size() >= kPrintBlockBytes) PrintPending();
}

void HarvestOutput::Say(std::string_view line) {
  PrintPending();
  std::fflush(out_);
  WriteText(err_, line);
  std::fflush(err_);
}

bool HarvestOutput::Flush() {
  PrintPending();
  errno = 0;
  if (std::fflush(out_) != 0 || std::ferror(out_) != 0) NoteFailure();
  return !failed();
}

std::string HarvestOutput::WriteError() const {
  return failed() ? std::generic_category().message(writeError_) : std::string();
}

void HarvestOutput::PrintPending() {
  // Lines are appended whole, so a block never splits a character.
  if (pending_.empty()) return;
  errno = 0;
  if (!WriteText(out_, pending_)) NoteFailure();
  pending_.clear();
}

void HarvestOutput::NoteFailure() {
  // A failure the C library gave no reason for is an input/output error.
  if (writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
}

}  // namespace vantrel
