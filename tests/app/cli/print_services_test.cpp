// The command line's window services: what reaches standard output and error, and in how many
// writes.
#include "app/cli/print_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "text/codepage.h"

namespace vantrel {
namespace {

// An unbuffered stream that keeps what is written to it and counts the writes that reach it.
class CountingStream {
 public:
  CountingStream() {
    cookie_io_functions_t functions{};
    functions.write = [](void* self, const char* data, std::size_t size) -> ssize_t {
      auto* stream = static_cast<CountingStream*>(self);
      stream->text_.append(data, size);
      ++stream->writes_;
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
  std::string text_;
  int writes_ = 0;
};

TEST(PrintServicesTest, AddressesAreWrittenInBlocksAsUtf8Lines) {
  CountingStream out;
  CountingStream err;
  PrintServices services(MakeText("http://127.0.0.1/"), out.File(), err.File());
  constexpr int kAddresses = 20000;
  std::string expected;
  for (int i = 0; i < kAddresses; ++i) {
    const std::string address = "user" + std::to_string(i) + "@example.com";
    services.AppendControlText(Control::kResultBox, MakeText(address + "\r\n"));
    expected += address + "\n";
  }
  EXPECT_TRUE(services.Flush());
  EXPECT_EQ(out.Text(), expected);
  // About 400 kB: a handful of block writes, not one per address.
  EXPECT_LE(out.Writes(), static_cast<int>(expected.size() / kPrintBlockBytes) + 2);
  EXPECT_EQ(err.Text(), "");
}

TEST(PrintServicesTest, AMessageComesAfterTheAddressesBeforeIt) {
  CountingStream out;
  CountingStream err;
  PrintServices services(Text(), out.File(), err.File());
  services.AppendControlText(Control::kResultBox, GbkFromUtf8("甲@example.com\r"));
  // Nothing is printed yet: the "\r" waits for a "\n".
  EXPECT_EQ(out.Text(), "");
  services.AppendControlText(Control::kResultBox, MakeText("\n"));
  services.ShowMessage(GbkFromUtf8("匹配失败\r\n第二行"), 16, std::nullopt);
  EXPECT_EQ(out.Text(), "甲@example.com\n");
  EXPECT_EQ(err.Text(), "匹配失败\n第二行\n");
  EXPECT_TRUE(services.Flush());
  EXPECT_EQ(out.Text(), "甲@example.com\n");
}

// Every line end becomes one "\n", whether the block is plain ASCII or holds Chinese text.
TEST(PrintServicesTest, LineEndsBecomeNewlines) {
  struct Case {
    const char* name;
    const char* appended;  // UTF-8, sent as code page 936
    const char* printed;
  } cases[] = {
      {"ascii CR LF", "a@b.c\r\nd@e.f\r\n", "a@b.c\nd@e.f\n"},
      {"ascii lone CR", "a\rb\r\r\nc", "a\nb\n\nc"},
      {"ascii without line end", "x@y.z", "x@y.z"},
      {"chinese CR LF", "甲@example.com\r\n乙\r", "甲@example.com\n乙\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingStream out;
    CountingStream err;
    PrintServices services(Text(), out.File(), err.File());
    services.AppendControlText(Control::kResultBox, GbkFromUtf8(c.appended));
    EXPECT_TRUE(services.Flush());
    EXPECT_EQ(out.Text(), c.printed);
  }
}

// UTF-8 text printed as it is keeps its place among the appended lines, and a "\r" ending one
// append still makes one line end with the "\n" that starts the next.
TEST(PrintServicesTest, PrintedTextKeepsItsPlace) {
  CountingStream out;
  CountingStream err;
  PrintServices services(Text(), out.File(), err.File());
  services.AppendControlText(Control::kResultBox, GbkFromUtf8("甲@example.com\r"));
  services.AppendControlText(Control::kResultBox, MakeText("\n"));
  services.Print("页.html:x@y.z\n");
  services.AppendControlText(Control::kResultBox, MakeText("a@b.c\r"));
  services.Print("\n");
  services.Say("after\n");
  EXPECT_EQ(out.Text(), "甲@example.com\n页.html:x@y.z\na@b.c\n\n");
  EXPECT_EQ(err.Text(), "after\n");
  EXPECT_TRUE(services.Flush());
}

TEST(PrintServicesTest, TheUrlBoxReadsTheUrlAndOtherControlsReadEmpty) {
  CountingStream out;
  CountingStream err;
  PrintServices services(MakeText("http://a.example/"), out.File(), err.File());
  services.AppendControlText(Control::kUrlBox, MakeText("b"));
  EXPECT_EQ(services.ReadControlText(Control::kUrlBox), MakeText("http://a.example/b"));
  services.AppendControlText(Control::kResultBox, MakeText("x@y.z\r\n"));
  EXPECT_EQ(services.ReadControlText(Control::kResultBox), Text());
  EXPECT_TRUE(services.Flush());
  EXPECT_EQ(out.Text(), "x@y.z\n");
}

}  // namespace
}  // namespace vantrel
