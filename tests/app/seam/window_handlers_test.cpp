// The order rules both windows keep for their control texts, over a recording toolkit.
#include "app/seam/window_handlers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "tests/app/seam/recording_services.h"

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

// Waits up to ten seconds for `done`.
bool Eventually(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A harvest counts as running from the press of Start until its routine has returned, and the
// window hears of each change: the count is what it shows, however the harvests overlap.
TEST(StartHarvest, CountsEachHarvestFromItsStartUntilItsRoutineReturns) {
  std::atomic<int> changes{0};
  auto running = std::make_shared<RunningHarvests>([&] { ++changes; });
  testing::RecordingServices services;
  std::promise<void> releaseFirst;
  std::promise<void> releaseSecond;
  std::shared_future<void> first = releaseFirst.get_future().share();
  std::shared_future<void> second = releaseSecond.get_future().share();
  std::atomic<int> returned{0};
  StartHarvest(
      [first, &returned](WindowServices&) {
        first.wait();
        ++returned;
      },
      services, running);
  EXPECT_EQ(running->Count(), 1);  // at once, before the thread has run
  EXPECT_TRUE(running->Busy());
  StartHarvest(
      [second, &returned](WindowServices&) {
        second.wait();
        ++returned;
      },
      services, running);
  EXPECT_EQ(running->Count(), 2);
  releaseFirst.set_value();
  ASSERT_TRUE(Eventually([&] { return running->Count() == 1; }));
  EXPECT_TRUE(running->Busy());
  releaseSecond.set_value();
  ASSERT_TRUE(Eventually([&] { return running->Count() == 0; }));
  EXPECT_FALSE(running->Busy());
  EXPECT_EQ(returned.load(), 2);
  EXPECT_EQ(changes.load(), 4);  // two starts, two ends

  // An empty routine starts nothing and counts nothing.
  StartHarvest(HarvestRoutine(), services, running);
  EXPECT_EQ(running->Count(), 0);
  EXPECT_EQ(changes.load(), 4);
}

}  // namespace
}  // namespace vantrel
