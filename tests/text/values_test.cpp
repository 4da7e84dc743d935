/*
 * Tests the value helpers: byte-wise comparison and joining of texts and bytes, 1-based text
 * arrays that store copies, and the fatal-error report. FatalErrorReport's code-page text is
 * turned into UTF-8 with GbkToUtf8 before it is compared with UTF-8 literals. Each death test runs
 * a fatal path in a child process, expects kFatalExitStatus, and matches stderr against the
 * report's code and message lines.
 */
#include "text/values.h"

#include <gtest/gtest.h>

#include "tests/text/test_platform.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

// Bytes compare as unsigned, so 0xD6 sorts after "z", and "A" (0x41) sorts before "a" (0x61).
// Results are -1, 0 or 1, and a default Text equals an empty literal.
TEST(CompareText, OrdersByUnsignedBytes) {
  struct Case {
    const char* name;
    Text left, right;
    int expected;
  } cases[] = {
      {"empty equals empty literal", Text(), Text(""), 0},
      {"a after empty", "a", "", 1},
      {"empty before a", "", "a", -1},
      {"capital before small", "A", "a", -1},
      {"longer after its prefix", "ab", "a", 1},
      {"double-byte after ASCII", "\xD6\xD0", "z", 1},
      {"equal", "abc", "abc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompareText(c.left, c.right), c.expected);
  }
}

TEST(ConcatText, JoinsInOrderSkippingEmptyParts) {
  EXPECT_EQ(ConcatText({"ab", "", "c"}), "abc");
  EXPECT_EQ(ConcatText({"", ""}), "");
  Text self = "x";
  self = ConcatText({self, "y", self});  // a part may be the variable assigned to
  EXPECT_EQ(self, "xyx");
}

TEST(ConcatBytes, JoinsBytesWithZeros) {
  EXPECT_TRUE(ConcatBytes(Bytes(), Bytes()).empty());
  EXPECT_EQ(ConcatBytes(Bytes{0, 1}, Bytes{2}), (Bytes{0, 1, 2}));
}

TEST(BytesEqual, ComparesCountAndBytes) {
  EXPECT_TRUE(BytesEqual(Bytes(), Bytes{}));
  EXPECT_FALSE(BytesEqual(Bytes{0}, Bytes()));
  EXPECT_FALSE(BytesEqual(Bytes{1, 2}, Bytes{1, 3}));
  EXPECT_TRUE(BytesEqual(Bytes{1, 2}, Bytes{1, 2}));
}

// Items are indexed from 1, so after two appends items[1] and items[2] hold "a" and "b". Changing
// source afterwards must not reach them.
TEST(TextArray, AppendStoresCopies) {
  TextArray items;
  EXPECT_EQ(ArrayCount(items), 0);
  Text source = "a";
  AppendItem(items, source);
  source = "b";
  AppendItem(items, source);
  source = "changed";
  ASSERT_EQ(ArrayCount(items), 2);
  EXPECT_EQ(items[1], "a");
  EXPECT_EQ(items[2], "b");
}

// The header line and a blank line always come first. The code line appears only for a nonzero
// code and the message line only for a nonempty message; when both are present, a blank line
// separates them.
TEST(FatalErrorReport, HasCodeAndMessageLinesOnlyWhenGiven) {
  EXPECT_EQ(GbkToUtf8(FatalErrorReport(0, Text())), "运行时出错!\r\n\r\n");
  EXPECT_EQ(GbkToUtf8(FatalErrorReport(4, GbkFromUtf8("信息"))),
            "运行时出错!\r\n\r\n错误代码：4\r\n\r\n错误信息：信息\r\n");
  EXPECT_EQ(GbkToUtf8(FatalErrorReport(0, "m")), "运行时出错!\r\n\r\n错误信息：m\r\n");
}

using FatalErrorDeathTest = ::testing::Test;

// A fatal error ends the process with -1; kFatalExitStatus is what the parent sees of it.
using testing::kFatalExitStatus;

// Index 0 lies below the 1-based range and reports code 4, whereas an index past the count reports
// code 1.
TEST_F(FatalErrorDeathTest, IndexBelowOneEndsWithCode4) {
  TextArray items{"a", "b"};
  EXPECT_EXIT((void)items[0], ::testing::ExitedWithCode(kFatalExitStatus),
              "错误代码：4\r\n\r\n错误信息：数组成员引用下标必须大于等于1");
}

TEST_F(FatalErrorDeathTest, IndexAboveCountEndsWithCode1) {
  TextArray items{"a", "b"};
  EXPECT_EXIT((void)items[3], ::testing::ExitedWithCode(kFatalExitStatus),
              "错误代码：1\r\n\r\n错误信息：数组成员引用下标超出定义范围");
}

// SIZE_MAX / 4 bytes cannot be allocated. The failure must end the process through the fatal
// report naming the byte count.
TEST_F(FatalErrorDeathTest, FailedAllocationIsReportedNotCrashed) {
  EXPECT_EXIT(CheckedAllocate(SIZE_MAX / 4), ::testing::ExitedWithCode(kFatalExitStatus),
              "错误信息：分配 .+ 字节内存失败!");
}

// The message names 2147483650 bytes: kMaxValueSize plus the two bytes of "ab", so kMaxValueSize
// is 2^31.
TEST_F(FatalErrorDeathTest, ConcatenationBeyondThirtyTwoBitsIsReported) {
  // The size is checked before any byte is read, so the parts need not exist in full.
  static const char byte = 'x';
  std::string_view huge(&byte, static_cast<std::size_t>(kMaxValueSize));
  EXPECT_EXIT(ConcatText({huge, "ab"}), ::testing::ExitedWithCode(kFatalExitStatus),
              "分配 2147483650 字节内存失败!");
}

// The reporter is installed inside the child process, so it does not reach other tests. The
// "reported:" prefix shows it received the full report, and the process still exits with the fatal
// status afterwards.
TEST_F(FatalErrorDeathTest, InstalledReporterReceivesTheReport) {
  EXPECT_EXIT(
      {
        SetFatalReporter([](const Text& report) {
          std::fputs(("reported:" + GbkToUtf8(report)).c_str(), stderr);
        });
        FatalError(7, "boom");
      },
      ::testing::ExitedWithCode(kFatalExitStatus), "reported:运行时出错!\r\n\r\n错误代码：7");
}

}  // namespace
}  // namespace vantrel
