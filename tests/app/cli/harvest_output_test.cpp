// The command line's output: what reaches standard output and error, and in how many writes.
#include "app/cli/harvest_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "text/codepage.h"

namespace vantrel {
namespace {

// An unbuffered stream that keeps what is written to it and counts the writes that reach it.
class CountingStream {
 public:
  // A failing stream refuses every write, as a full disk does.
  explicit CountingStream(bool failing = false) : failing_(failing) {
    cookie_io_functions_t functions{};
    functions.write = [](void* self, const char* data, std::size_t size) -> ssize_t {
      auto* stream = static_cast<CountingStream*>(self);
      ++stream->writes_;
      if (stream->failing_) return -1;
      stream->text_.append(data, size);
      return static_cast<ssize_t>(size);
    };
    file_ = fopencookie(this, "w", functions);
    std::setvbuf(file_, nullptr, _IONBF, 0);
  }
  ~CountingStream() { std::fclose(file_); }
  CountingStream(const CountingStream&) = delete;
  CountingStream& operator=(const CountingStream&) = delete;

  std::FILE* File() const { return file_; }
  const std::string& Text() const { return text_; }
  int Writes() const { return writes_; }

 private:
  std::FILE* file_ = nullptr;
  bool failing_;
  std::string text_;
  int writes_ = 0;
};

TEST(HarvestOutputTest, AddressesAreWrittenInBlocksAsUtf8Lines) {
  CountingStream out;
  CountingStream err;
  HarvestOutput output(out.File(), err.File());
  constexpr int kAddresses = 20000;
  std::string expected;
  for (int i = 0; i < kAddresses; ++i) {
    const std::string address = "user" + std::to_string(i) + "@example.com";
    output.PrintAddress("", MakeText(address));
    expected += address + "\n";
  }
  EXPECT_TRUE(output.Flush());
  EXPECT_EQ(out.Text(), expected);
  // About 400 kB: a handful of block writes, not one per address.
  EXPECT_LE(out.Writes(), static_cast<int>(expected.size() / kPrintBlockBytes) + 2);
  EXPECT_EQ(err.Text(), "");
}

// Code-page 936 addresses are printed in UTF-8 after their prefix; text printed as it is keeps its
// place among them.
TEST(HarvestOutputTest, LinesKeepTheirOrderAndBecomeUtf8) {
  CountingStream out;
  CountingStream err;
  HarvestOutput output(out.File(), err.File());
  output.PrintAddress("", GbkFromUtf8("甲@example.com"));
  output.PrintAddress("页.html:", GbkFromUtf8("x@y.z"));
  output.Print("页.html:3\n");
  output.PrintAddress("a:", GbkFromUtf8("乙@例子.cn"));
  EXPECT_EQ(out.Text(), "");  // nothing written before a block fills or a message comes
  EXPECT_TRUE(output.Flush());
  EXPECT_EQ(out.Text(), "甲@example.com\n页.html:x@y.z\n页.html:3\na:乙@例子.cn\n");
  EXPECT_EQ(err.Text(), "");
}

TEST(HarvestOutputTest, AMessageComesAfterTheAddressesBeforeIt) {
  CountingStream out;
  CountingStream err;
  HarvestOutput output(out.File(), err.File());
  output.PrintAddress("", GbkFromUtf8("甲@example.com"));
  output.Say("匹配失败\n");
  EXPECT_EQ(out.Text(), "甲@example.com\n");
  EXPECT_EQ(err.Text(), "匹配失败\n");
  output.PrintAddress("", MakeText("a@b.c"));
  EXPECT_TRUE(output.Flush());
  EXPECT_EQ(out.Text(), "甲@example.com\na@b.c\n");
}

// A write that fails, in a block or at the end, is remembered until Flush says so.
TEST(HarvestOutputTest, AFailedWriteMakesFlushFalse) {
  for (const int addresses : {1, 20000}) {
    SCOPED_TRACE(addresses);
    CountingStream out(/*failing=*/true);
    CountingStream err;
    HarvestOutput output(out.File(), err.File());
    for (int i = 0; i < addresses; ++i) output.PrintAddress("", MakeText("a@b.c"));
    output.Say("a message\n");
    EXPECT_FALSE(output.Flush());
    EXPECT_GT(out.Writes(), 0);
    EXPECT_EQ(err.Text(), "a message\n");
  }
}

}  // namespace
}  // namespace vantrel
