// The window description both windows build from: every control once, none overlapping, the
// centring rule.
#include "app/seam/window_description.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
  EXPECT_FALSE(DescriptionOf(Control::标签1).tabStop);
  EXPECT_EQ(std::string(DescriptionOf(Control::按钮1).caption), "开始获取");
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

}  // namespace
}  // namespace vantrel
