// Whether bytes are UTF-8, checked sixty-four bytes at a time where the processor has SSE2: a page
// without a declared encoding is read as UTF-8 only when the whole of it is, and a large page's
// check must cost little beside its fetch.
#ifndef VANTREL_TEXT_UTF8_CHECK_H_
#define VANTREL_TEXT_UTF8_CHECK_H_

#include <string_view>

namespace vantrel {

// True when `bytes` up to its first zero byte is well-formed UTF-8 (no overlong forms, surrogates
// or values above U+10FFFF, no sequence cut short) and holds at least one byte of 0x80 or above.
bool IsUtf8WithNonAscii(std::string_view bytes);

}  // namespace vantrel

#endif  // VANTREL_TEXT_UTF8_CHECK_H_
