// The window description both windows build from: every control once, none overlapping, the
// centring rule.
#include "app/seam/window_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "text/codepage.h"

namespace vantrel {
namespace {

bool Overlap(const ControlRect& a, const ControlRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

TEST(WindowDescription, EachControlOnceAndNoTwoOverlap) {
  std::set<Control> seen;
  for (const ControlDescription& row : kControls) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(seen.insert(row.control).second);
    EXPECT_EQ(&DescriptionOf(row.control), &row);
    for (const ControlDescription& other : kControls) {
      if (&other == &row) continue;
      EXPECT_FALSE(Overlap(row.rect, other.rect)) << other.name;
    }
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_FALSE(DescriptionOf(Control::kCaption).tabStop);
  EXPECT_EQ(DescriptionOf(Control::kStart).caption, WindowText::kStart);
}

// The described texts, byte for byte in code page 936: what the windows show in Chinese, in the C
// locale and in every language without a translation.
TEST(WindowTexts, TheDescribedTextsAreTheCodePage936BytesDescribed) {
  struct Case {
    WindowText text;
    const char* gbk;
  } const cases[] = {
      {WindowText::kCaption, "\xCD\xF8\xD6\xB7"},                // 网址
      {WindowText::kStart, "\xBF\xAA\xCA\xBC\xBB\xF1\xC8\xA1"},  // 开始获取
      {WindowText::kAbout, "\xB9\xD8\xD3\xDA\xD7\xF7\xD5\xDF"},  // 关于作者
      {WindowText::kResultBoxName, "\xBD\xE1\xB9\xFB"},          // 结果
      {WindowText::kMessageTitle, "\xD0\xC5\xCF\xA2\xA3\xBA"},   // 信息： (full-width colon)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkFromUtf8(DescribedText(c.text)), Text(c.gbk)) << DescribedText(c.text);
  }
  EXPECT_EQ(std::string(DescribedText(WindowText::kPatternFailed)),
            "正则创建失败，请检查正则表达式语句是否有误！");
  EXPECT_EQ(std::string(DescribedText(WindowText::kNoMatch)),
            "匹配失败，请检检查正则语句是否有误，数量：0");
  // Every text is there, and each is the one line of a message box or a caption.
  for (int i = 0; i < kWindowTexts; ++i) {
    const std::string text = DescribedText(static_cast<WindowText>(i));
    EXPECT_FALSE(text.empty()) << i;
    EXPECT_EQ(text.find('\n'), std::string::npos) << i;
    EXPECT_EQ(GbkToUtf8(View(GbkFromUtf8(text))), text) << "every character in code page 936";
  }
}

TEST(WindowDescription, CentredOriginTruncatesTowardZero) {
  struct Case {
    int width, height;
    Origin origin;
  } const cases[] = {
      {1024, 768, {281, 187}},  // the description's own example
      {1365, 768, {451, 187}},  // an odd difference: 903 / 2 = 451
      {461, 393, {0, 0}},       // -1 / 2 is 0, not -1
      {400, 300, {-31, -47}},   // a screen smaller than the window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentredOrigin(c.width, c.height), c.origin) << c.width << "x" << c.height;
  }
}

TEST(WindowDescription, ScaledForDpiRoundsHalvesAwayFromZero) {
  struct Case {
    int pixels, dpi, scaled;
  } const cases[] = {
      {462, 96, 462},  {394, 96, 394},                    // 96 DPI changes nothing
      {462, 144, 693}, {394, 144, 591}, {109, 144, 164},  // 163.5 rounds up
      {462, 120, 578},                                    // 577.5 rounds up
      {317, 192, 634}, {0, 144, 0},     {-31, 144, -47},  // -46.5 rounds away from zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleForDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
  }
  EXPECT_EQ(ScaleForDpi(ControlRect{16, 64, 317, 256}, 144), (ControlRect{24, 96, 476, 384}));
  for (const ControlDescription& row : kControls) {
    EXPECT_EQ(ScaleForDpi(row.rect, 96), row.rect) << row.name;
  }
}

TEST(WindowDescription, CentredAtDpiCentresTheScaledSize) {
  EXPECT_EQ(CentredOriginAtDpi(1024, 768, 96), CentredOrigin(1024, 768));
  EXPECT_EQ(CentredOriginAtDpi(1024, 768, 144), (Origin{165, 88}));  // (1024-693)/2, (768-591)/2
  EXPECT_EQ(CentredOriginAtDpi(1536, 1152, 144), (Origin{421, 280}));
}

// A screen reader announces a control by its caption; the two controls without one are named
// otherwise: the URL box by the caption, a label, and the result box by a name of its own.
TEST(WindowDescription, EveryControlWithoutACaptionHasANameForScreenReaders) {
  const ControlDescription& label = DescriptionOf(Control::kCaption);
  EXPECT_EQ(label.kind, ControlKind::kLabel);
  EXPECT_EQ(label.caption, WindowText::kCaption);
  std::set<Control> uncaptioned;
  for (const ControlDescription& row : kControls) {
    if (!row.caption) uncaptioned.insert(row.control);
  }
  EXPECT_EQ(uncaptioned, (std::set<Control>{Control::kUrlBox, Control::kResultBox}));
}

// The tab stops in the order Tab visits them from the first focus: the stacking order's tab
// stops, taken round from there.
std::vector<Control> TabOrderFromFirstFocus() {
  std::vector<Control> stops;
  for (const ControlDescription& row : kControls) {
    if (row.tabStop) stops.push_back(row.control);
  }
  const auto first = std::find(stops.begin(), stops.end(), kFirstFocus);
  std::rotate(stops.begin(), first, stops.end());
  return stops;
}

TEST(WindowDescription, TabGoesRoundTheStackingOrdersTabStopsFromTheUrlBox) {
  EXPECT_EQ(kFirstFocus, Control::kUrlBox);
  const std::vector<Control> expected = {Control::kUrlBox, Control::kStart, Control::kAbout,
                                         Control::kResultBox};
  EXPECT_EQ(TabOrderFromFirstFocus(), expected);
}

}  // namespace
}  // namespace vantrel
