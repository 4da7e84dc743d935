/*
 * Turns a fetch's progress into text and keeps a single terminal line up to date. Show writes the
 * line after a carriage return and remembers its length, so that a later shorter line, or Clear,
 * can blank whatever remains of it.
 */
#include "app/cli/harvest_progress.h"

#include <cstdint>

#include "app/cli/harvest_console.h"
#include "app/cli/harvest_options.h"

namespace vantrel {
namespace {

// Divides by 1024 until below 1024 or at TB: 1258291 bytes gives 1228.8 kB, then 1.2 MB. Plain
// bytes print without a fraction.
std::string Size(double bytes) {
  static constexpr const char* kUnits[] = {"B", "kB", "MB", "GB", "TB"};
  int unit = 0;
  while (bytes >= 1024 && unit < 4) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
  return text;
}

}  // namespace

std::string ProgressText(const FetchProgress& progress) {
  std::string text = Size(static_cast<double>(progress.bytes));
  if (progress.total > 0) text += " of " + Size(static_cast<double>(progress.total));
  const double rate =
      progress.seconds > 0 ? static_cast<double>(progress.bytes) / progress.seconds : 0;
  return text + ", " + Size(rate) + "/s";
}

void ProgressLine::Show(const FetchProgress& progress) {
  // Nothing shows before the fetch's first second, then at least 0.2 s passes between lines.
  // Because shown_ starts at 0, the first line goes out at once.
  if (progress.seconds < 1.0 || (shown_ > 0 && progress.seconds - lastSeconds_ < 0.2)) return;
  lastSeconds_ = progress.seconds;
  std::string line = std::string(kHarvestProgram) + ": " + ProgressText(progress);
  const std::size_t length = line.size();
  // Blanks over what is left of a longer line before.
  if (length < shown_) line.append(shown_ - length, ' ');
  WriteText(err_, "\r" + line);
  std::fflush(err_);
  shown_ = length;
}

void ProgressLine::Clear() {
  if (shown_ == 0) return;
  WriteText(err_, "\r" + std::string(shown_, ' ') + "\r");
  std::fflush(err_);
  shown_ = 0;
}

}  // namespace vantrel
