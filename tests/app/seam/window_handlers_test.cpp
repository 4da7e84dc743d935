// The order rules both windows keep for their control texts, over a recording toolkit.
#include "app/seam/window_handlers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace vantrel {
namespace {

// Control texts kept in a map; each toolkit step is logged.
class RecordingTexts final : public ControlTexts {
 public:
  using ControlTexts::FlushQueuedAppends;
  bool Queue(std::string_view text) { return QueueForAppend(text); }

  std::map<Control, std::string> texts;
  std::string log;

 private:
  Text ReadText(Control control) override {
    log += "read;";
    return MakeText(texts[control]);
  }
  void WriteText(Control control, const Text& text) override {
    log += "write;";
    texts[control] = std::string(View(text));
  }
  void InsertAtEnd(std::string_view gbk) override {
    if (gbk.empty()) return;
    log += "insert " + std::string(gbk) + ";";
    texts[Control::kResultBox] += gbk;
  }
};

TEST(ControlTexts, QueuedAppendsArriveBeforeAnyOtherStepInOneInsertion) {
  RecordingTexts window;
  EXPECT_TRUE(window.Queue("a\r\n"));   // the first asks for a take
  EXPECT_FALSE(window.Queue("b\r\n"));  // later ones join the same batch
  EXPECT_EQ(window.ControlText(Control::kResultBox), "a\r\nb\r\n");
  EXPECT_EQ(window.log, "insert a\r\nb\r\n;read;");
  EXPECT_TRUE(window.Queue("c\r\n"));  // the batch was taken: the next asks again
}

TEST(ControlTexts, AppendToTheResultBoxInsertsOnlyTheNewText) {
  RecordingTexts window;
  window.texts[Control::kResultBox] = "old\r\n";
  window.Queue("q\r\n");
  window.AppendToControl(Control::kResultBox, MakeText("new\r\n"));
  EXPECT_EQ(window.texts[Control::kResultBox], "old\r\nq\r\nnew\r\n");
  EXPECT_EQ(window.log, "insert q\r\n;insert new\r\n;");  // never read back
}

TEST(ControlTexts, AppendToAnotherControlJoinsAndWritesTheWhole) {
  RecordingTexts window;
  window.texts[Control::kUrlBox] = "http://";
  window.AppendToControl(Control::kUrlBox, MakeText("a.test"));
  EXPECT_EQ(window.texts[Control::kUrlBox], "http://a.test");
  EXPECT_EQ(window.log, "read;write;");
  window.SetControlText(Control::kUrlBox, Text());
  EXPECT_EQ(window.texts[Control::kUrlBox], "");
}

}  // namespace
}  // namespace vantrel
