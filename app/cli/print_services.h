// Window services for the command line: the URL box holds the URL given, appended result text
// goes to standard output and messages go to standard error, all in UTF-8. Result text is
// gathered and converted and written in blocks of about kPrintBlockBytes, not once per address.
#ifndef VANTREL_APP_CLI_PRINT_SERVICES_H_
#define VANTREL_APP_CLI_PRINT_SERVICES_H_

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

#include "app/seam/window_services.h"

namespace vantrel {

inline constexpr std::size_t kPrintBlockBytes = 64 * 1024;

class PrintServices final : public WindowServices {
 public:
  // `url` is the code-page 936 text that 编辑框1 reads as.
  PrintServices(Text url, std::FILE* out, std::FILE* err);

  // 编辑框1 gives the URL; every other control reads as empty, since what was printed is gone.
  Text ReadControlText(Control control) override;
  // Text written or appended to 超级编辑框1 is printed with each "\r\n" as "\n"; writes to the
  // URL box replace the URL; other controls are ignored.
  void WriteControlText(Control control, const Text& text) override;
  void AppendControlText(Control control, const Text& text) override;
  // Prints the result text gathered so far, then the message and a line break to the error
  // stream; returns 1 (OK).
  int ShowMessage(const Text& message, int style, const std::optional<Text>& title) override;

  // Prints the result text gathered so far and flushes the output stream; false when it could
  // not be written.
  bool Flush();

 private:
  void PrintPending(bool all);

  std::mutex mutex_;
  Text url_;
  std::FILE* out_;
  std::FILE* err_;
  std::string pending_;  // code-page 936 result text not yet printed
};

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_PRINT_SERVICES_H_
