// The window services one input's harvest writes through: each address the extraction appends is
// printed after the input's prefix, or only counted, and repeats may be dropped; the extraction's
// messages are held back, so that the command can put the reason it knows in their place.
#ifndef VANTREL_APP_CLI_INPUT_SERVICES_H_
#define VANTREL_APP_CLI_INPUT_SERVICES_H_

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/cli/print_services.h"

namespace vantrel {

class InputServices final : public WindowServices {
 public:
  // `prefix` starts every line printed ("page.html:" or empty); with `unique`, an address that
  // equals one already taken, ASCII letters compared without case, is dropped; with `count`,
  // nothing is printed.
  InputServices(PrintServices& printer, std::string prefix, bool unique, bool count);

  Text ReadControlText(Control control) override { return printer_.ReadControlText(control); }
  void WriteControlText(Control control, const Text& text) override;
  // The result box receives one address and its line break at a time.
  void AppendControlText(Control control, const Text& text) override;
  int ShowMessage(const Text& message, int style, const std::optional<Text>& title) override;

  // The addresses taken (printed, or counted): repeats dropped with `unique`.
  int taken() const { return taken_; }
  // The messages held back, in UTF-8, one line each.
  const std::vector<std::string>& held() const { return held_; }

 private:
  PrintServices& printer_;
  std::string prefix_;
  bool unique_;
  bool count_;
  int taken_ = 0;
  std::unordered_set<std::string> seen_;  // with unique_: the addresses taken, lower-cased
  std::vector<std::string> held_;
};

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_INPUT_SERVICES_H_
