/*
 * Converts the About line to code page 936 once, on first call, and returns that same object.
 */
#include "app/seam/author_credit.h"

#include "text/codepage.h"

namespace vantrel {

const Text& AuthorCredit() {
  static const Text credit = GbkFromUtf8(
      "Vantrel 由 Vantrel 开发组编写　网站：https://vantrel.example.org　联系邮箱："
      "team@vantrel.example.org");
  return credit;
}

}  // namespace vantrel
