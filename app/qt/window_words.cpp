/*
 * Maps each WindowText to its Chinese source text and translates it at call time with
 * QCoreApplication::translate in context "Window", so the result follows whatever translators are
 * installed when it is asked for. Compile-time checks make the table hold one row per enumerator,
 * in enumerator order, which lets a lookup index it directly by the enumerator's value.
 */
#include "app/qt/window_words.h"

#include <QCoreApplication>
#include <iterator>

namespace vantrel {
namespace {

struct Wording {
  WindowText text;
  const char* source;  // UTF-8: the described text
};

// The window's texts, in the enumeration's order, as translation sources.
constexpr Wording kWordings[] = {
    {WindowText::kCaption, QT_TRANSLATE_NOOP("Window", "网址")},
    {WindowText::kStart, QT_TRANSLATE_NOOP("Window", "开始获取")},
    {WindowText::kAbout, QT_TRANSLATE_NOOP("Window", "关于作者")},
    {WindowText::kResultBoxName, QT_TRANSLATE_NOOP("Window", "结果")},
    {WindowText::kMessageTitle, QT_TRANSLATE_NOOP("Window", "信息：")},
    {WindowText::kAuthorCredit,
     QT_TRANSLATE_NOOP("Window",
                       "Vantrel 由 Vantrel 开发组编写　网站：https://vantrel.example.org　"
                       "联系邮箱：team@vantrel.example.org")},
    {WindowText::kPatternFailed,
     QT_TRANSLATE_NOOP("Window", "正则创建失败，请检查正则表达式语句是否有误！")},
    {WindowText::kNoMatch,
     QT_TRANSLATE_NOOP("Window", "匹配失败，请检检查正则语句是否有误，数量：0")},
};
static_assert(std::size(kWordings) == kWindowTexts, "a text for every WindowText");

constexpr bool RowsInTextOrder() {
  for (int i = 0; i < kWindowTexts; ++i) {
    if (kWordings[i].text != static_cast<WindowText>(i)) return false;
  }
  return true;
}
static_assert(RowsInTextOrder(), "the rows follow the enumeration");

}  // namespace

QString WindowWords(WindowText text) {
  const auto index = static_cast<std::size_t>(text);
  // A value outside the enumeration, such as one cast from an integer, gives an empty string
  // instead of reading past the table.
  if (index >= std::size(kWordings)) return {};
  return QCoreApplication::translate("Window", kWordings[index].source);
}

}  // namespace vantrel
