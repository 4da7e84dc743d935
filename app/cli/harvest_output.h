// The command line's standard output and error: the addresses and counts as UTF-8 lines with "\n"
// line ends on standard output, the messages on standard error. Result lines are gathered,
// converted and written in blocks of about kPrintBlockBytes, not once per address; each block is
// whole lines, so no write splits a character (see WriteText).
#ifndef VANTREL_APP_CLI_HARVEST_OUTPUT_H_
#define VANTREL_APP_CLI_HARVEST_OUTPUT_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::size_t kPrintBlockBytes = 64 * 1024;

class HarvestOutput {
 public:
  HarvestOutput(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}
  HarvestOutput(const HarvestOutput&) = delete;
  HarvestOutput& operator=(const HarvestOutput&) = delete;

  // One result line: `prefix` (UTF-8), the code-page 936 `address` in UTF-8, and "\n".
  void PrintAddress(std::string_view prefix, std::string_view address);
  // Result lines already in UTF-8 with "\n" line ends, after the lines before them.
  void Print(std::string_view utf8);
  // Writes the result lines gathered so far, then `line` (UTF-8, with its line end) to the error
  // stream, so that the two keep their order where they meet.
  void Say(std::string_view line);

  // Writes the result lines gathered so far and flushes the output stream; false when any of
  // them could not be written.
  bool Flush();

  // Whether a write of result lines has failed so far (Flush included).
  bool failed() const { return writeError_ != 0; }
  // The system's words for the first failed write ("No space left on device"); empty when none
  // failed.
  std::string WriteError() const;

 private:
  void PrintPending();
  void NoteFailure();

  std::FILE* out_;
  std::FILE* err_;
  std::string pending_;  // UTF-8 result lines not yet written
  int writeError_ = 0;   // errno of the first failed write; 0: none failed
};

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_OUTPUT_H_
