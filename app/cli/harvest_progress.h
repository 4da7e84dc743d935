// The one-line progress of a fetch on a terminal: bytes received, the total when the server
// announced it, and the rate, written over itself with carriage returns and blanked when the
// fetch ends.
#ifndef VANTREL_APP_CLI_HARVEST_PROGRESS_H_
#define VANTREL_APP_CLI_HARVEST_PROGRESS_H_

#include <cstddef>
#include <cstdio>
#include <string>

#include "net/fetch_values.h"

namespace vantrel {

// "1.2 MB of 5.0 MB, 340.0 kB/s"; without a total "1.2 MB, 340.0 kB/s" (1 kB is 1024 bytes).
std::string ProgressText(const FetchProgress& progress);

class ProgressLine {
 public:
  explicit ProgressLine(std::FILE* err) : err_(err) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { Clear(); }

  // Shows `progress` once the fetch has taken a second, then at most five times a second.
  void Show(const FetchProgress& progress);
  // Blanks the line, when one was shown, and puts the cursor at its start.
  void Clear();

 private:
  std::FILE* err_;
  std::size_t shown_ = 0;  // the length of the line on the terminal; 0: none
  double lastSeconds_ = 0;
};

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_PROGRESS_H_
