// Window services that record what a harvest does to the window. Appends happen in place, as the
// window does them; a failure is recorded and worded by its number; the window's own texts are
// the described Chinese ones.
#ifndef VANTREL_TESTS_APP_SEAM_RECORDING_SERVICES_H_
#define VANTREL_TESTS_APP_SEAM_RECORDING_SERVICES_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/seam/window_services.h"
#include "text/codepage.h"

namespace vantrel::testing {

class RecordingServices : public WindowServices {
 public:
  Text ReadControlText(Control control) override {
    ++reads;
    return texts[control];
  }
  void WriteControlText(Control control, const Text& text) override {
    ++writes;
    texts[control] = text;
  }
  void AppendControlText(Control control, const Text& text) override {
    appended.push_back(text);
    texts[control] += text;
  }
  int ShowMessage(const Text& message, int style, const std::optional<Text>& title) override {
    messages.push_back({message, style, title});
    return 1;
  }
  // Records the failure and words it as "failure N", N its place among those recorded.
  Text FailureMessage(const HarvestFailure& failure) override {
    failures.push_back(failure);
    return MakeText("failure " + std::to_string(failures.size()));
  }
  Text Words(WindowText text) override { return GbkFromUtf8(DescribedText(text)); }

  struct Message {
    Text text;
    int style;
    std::optional<Text> title;
  };
  std::map<Control, Text> texts;
  std::vector<Text> appended;
  std::vector<Message> messages;
  std::vector<HarvestFailure> failures;
  int reads = 0;
  int writes = 0;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_APP_SEAM_RECORDING_SERVICES_H_
