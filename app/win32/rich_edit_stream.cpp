/*
 * Moves a rich-edit control's whole text out and in as raw UTF-16 bytes. For EM_STREAMOUT, the
 * control calls CollectBytes once for each chunk, and the chunks build up a byte string. For
 * EM_STREAMIN, it calls FeedBytes to take successive slices of the text. Both run inside
 * SendMessageW, so the cookies can point at locals on the stack.
 */
#include "app/win32/rich_edit_stream.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

namespace vantrel::win32 {
namespace {

// A cursor over the text's bytes: bytes moves forward and left shrinks as the control takes
// slices.
struct Source {
  const char* bytes;
  std::size_t left;
};

DWORD CALLBACK CollectBytes(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* out = reinterpret_cast<std::string*>(cookie);
  // Every chunk is kept whole and reported as taken, and returning 0 lets the stream go on.
  out->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
  *done = count;
  return 0;
}

DWORD CALLBACK FeedBytes(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* source = reinterpret_cast<Source*>(cookie);
  // When left reaches 0, *done becomes 0 and that ends the input. For example, 10 characters are
  // 20 bytes: with a count of 4096, the first call copies 20 bytes and the second copies 0.
  const std::size_t n = std::min(source->left, static_cast<std::size_t>(count));
  if (n > 0) std::memcpy(buffer, source->bytes, n);
  source->bytes += n;
  source->left -= n;
  *done = static_cast<LONG>(n);
  return 0;
}

}  // namespace

std::wstring StreamOutText(HWND richEdit) {
  std::string bytes;
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&bytes);
  stream.pfnCallback = &CollectBytes;
  SendMessageW(richEdit, EM_STREAMOUT, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
  // The division drops an odd trailing byte, so 7 bytes give 3 characters.
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
  return text;
}

void StreamInText(HWND richEdit, const std::wstring& text) {
  Source source{reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = &FeedBytes;
  SendMessageW(richEdit, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
}

}  // namespace vantrel::win32
