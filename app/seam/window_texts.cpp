/*
 * Maps each WindowText to its UTF-8 Chinese text by indexing a table kept in the enumeration's
 * order.
 */
#include "app/seam/window_texts.h"

#include <iterator>

namespace vantrel {
namespace {

// In the enumeration's order.
constexpr const char* kDescribed[] = {
    "网址",
    "开始获取",
    "关于作者",
    "结果",
    "信息：",
    "Vantrel 由 Vantrel 开发组编写　网站：https://vantrel.example.org　联系邮箱："
    "team@vantrel.example.org",
    "正则创建失败，请检查正则表达式语句是否有误！",
    "匹配失败，请检检查正则语句是否有误，数量：0",
};
static_assert(std::size(kDescribed) == kWindowTexts, "a text for every WindowText");

}  // namespace

const char* DescribedText(WindowText text) {
  const auto index = static_cast<std::size_t>(text);
  // A value outside the enumeration reads as the empty string, never past the table.
  return index < std::size(kDescribed) ? kDescribed[index] : "";
}

}  // namespace vantrel
