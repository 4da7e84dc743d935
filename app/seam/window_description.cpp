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

ControlRect ScaleForDpi(const ControlRect& rect, int dpi) {
  return {ScaleForDpi(rect.left, dpi), ScaleForDpi(rect.top, dpi), ScaleForDpi(rect.width, dpi),
          ScaleForDpi(rect.height, dpi)};
}

}  // namespace vantrel
