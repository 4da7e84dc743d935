// The window description both windows build from: every control once, none overlapping, the
// centring rule.
#include "app/seam/window_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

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
  EXPECT_EQ(std::string(DescriptionOf(Control::kStart).caption), "开始获取");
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
  EXPECT_EQ(std::string(label.caption), "网址");
  EXPECT_EQ(std::string(kResultBoxAccessibleName), "结果");
  std::set<Control> uncaptioned;
  for (const ControlDescription& row : kControls) {
    if (std::string(row.caption).empty()) uncaptioned.insert(row.control);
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
