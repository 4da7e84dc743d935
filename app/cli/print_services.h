// Window services for the command line: the URL box holds the URL given, appended result text
// goes to standard output and messages go to standard error, all in UTF-8 with "\n" line ends.
// Result text is gathered, converted and written in blocks of about kPrintBlockBytes, not once per
// address; each block is whole lines, so no write splits a character (see WriteText).
#ifndef VANTREL_APP_CLI_PRINT_SERVICES_H_
#define VANTREL_APP_CLI_PRINT_SERVICES_H_

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "app/seam/window_services.h"

namespace vantrel {

inline constexpr std::size_t kPrintBlockBytes = 64 * 1024;

class PrintServices final : public WindowServices {
 public:
  // `url` is the code-page 936 text that the URL box reads as.
  PrintServices(Text url, std::FILE* out, std::FILE* err);

  // The URL box gives the URL; every other control reads as empty, since what was printed is gone.
  Text ReadControlText(Control control) override;
  // Text written or appended to the result box is printed with each "\r\n" as "\n"; writes to the
  // URL box replace the URL; other controls are ignored.
  void WriteControlText(Control control, const Text& text) override;
  void AppendControlText(Control control, const Text& text) override;
  // Prints the result text gathered so far, then the message and a line break to the error
  // stream; returns 1 (OK).
  int ShowMessage(const Text& message, int style, const std::optional<Text>& title) override;

  // Result text already in UTF-8 with "\n" line ends, after what was appended before.
  void Print(std::string_view utf8);
  // Prints the result text gathered so far, then `line` (UTF-8, with its line end) to the error
  // stream.
  void Say(std::string_view line);

  // Prints the result text gathered so far and flushes the output stream; false when it could
  // not be written.
  bool Flush();

 private:
  void PrintPending();

  std::mutex mutex_;
  Text url_;
  std::FILE* out_;
  std::FILE* err_;
  std::string pending_;   // UTF-8 result text not yet printed
  bool afterCr_ = false;  // the last text appended ended in "\r"
  bool written_ = true;   // every write so far went through
};

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_PRINT_SERVICES_H_
