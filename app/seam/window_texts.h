// The window's own texts, beside a failed harvest's words (harvest_failure.h), by what they are.
// Each window shows them in the user's language through its own translation mechanism
// (WindowServices::Words); the described Chinese texts below are what it shows in Chinese, in the
// C and POSIX locales and in every language it has no translation for. Nothing from a toolkit.
#ifndef VANTREL_APP_SEAM_WINDOW_TEXTS_H_
#define VANTREL_APP_SEAM_WINDOW_TEXTS_H_

namespace vantrel {

enum class WindowText {
  kCaption,        // 网址: the caption beside the URL box
  kStart,          // 开始获取: the Start button
  kAbout,          // 关于作者: the About button
  kResultBoxName,  // 结果 ("result"): what screen readers announce for the result box
  kMessageTitle,   // 信息：: the message boxes' title when their caller gives none
  kAuthorCredit,   // the About box's one line: who made the program, its site and address
  kPatternFailed,  // the search's pattern could not be created
  kNoMatch,        // the page holds no address
};
inline constexpr int kWindowTexts = 8;

// The described Chinese text of `text`, UTF-8.
const char* DescribedText(WindowText text);

}  // namespace vantrel

#endif  // VANTREL_APP_SEAM_WINDOW_TEXTS_H_
