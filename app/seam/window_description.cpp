#include "app/seam/window_description.h"

#include <iterator>

namespace vantrel {

const ControlDescription& DescriptionOf(Control control) {
  for (const ControlDescription& description : kControls) {
    if (description.control == control) return description;
  }
  // Every Control has a row; an impossible value reads as the bottom of the stacking order.
  return kControls[std::size(kControls) - 1];
}

const char* AccessibleNameOf(Control control) {
  if (control == Control::kResultBox) return kResultBoxAccessibleName;
  if (control == kLabelledByCaption) return DescriptionOf(kCaptionLabel).caption;
  return DescriptionOf(control).caption;
}

std::array<Control, 4> TabOrderFromFirstFocus() {
  std::array<Control, 4> order{};
  std::size_t first = 0;
  std::size_t count = 0;
  Control stops[std::size(kControls)] = {};
  for (const ControlDescription& row : kControls) {
    if (!row.tabStop) continue;
    if (row.control == kFirstFocus) first = count;
    stops[count++] = row.control;
  }
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = stops[(first + i) % count];
  return order;
}

ControlRect ScaleForDpi(const ControlRect& rect, int dpi) {
  return {ScaleForDpi(rect.left, dpi), ScaleForDpi(rect.top, dpi), ScaleForDpi(rect.width, dpi),
          ScaleForDpi(rect.height, dpi)};
}

}  // namespace vantrel
