/*
 * Implements the text and byte operations declared in text_ops.h over code-page 936 text. The
 * walking routines share a few helpers: EqualAt compares the bytes at an offset, optionally
 * folding ASCII capitals; BlankAt recognises 0x20 or A1 A1; and CharStep with IsIncompleteFinal
 * decides each step. Callers pass 1-based positions, which become a 0-based index `i` on entry.
 * Every result is built into a new Text, either by Slice or by appending piece by piece.
 */
#include "text/text_ops.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/memory_advice.h"
#include "text/text_chars.h"

namespace vantrel {
namespace {

using Size = std::size_t;

inline unsigned char ByteAt(std::string_view s, Size i) { return static_cast<unsigned char>(s[i]); }

// Whether the `sub.size()` bytes of `text` at `at` equal `sub`.
inline bool EqualAt(std::string_view text, Size at, std::string_view sub, bool ignoreCase) {
  // Every caller first checks `length - i >= sub.size()`, so the comparison never reads past the
  // end of `text`.
  if (!ignoreCase) return std::memcmp(text.data() + at, sub.data(), sub.size()) == 0;
  for (Size k = 0; k < sub.size(); ++k)
    if (AsciiLower(ByteAt(text, at + k)) != AsciiLower(ByteAt(sub, k))) return false;
  return true;
}

// Whether a blank (0x20 or A1 A1) starts at `i`; its length goes to `length`.
inline bool BlankAt(std::string_view s, Size i, Size& length) {
  if (ByteAt(s, i) == 0x20) {
    length = 1;
    return true;
  }
  if (ByteAt(s, i) == 0xA1 && i + 1 < s.size() && ByteAt(s, i + 1) == 0xA1) {
    length = 2;
    return true;
  }
  return false;
}

Text Slice(std::string_view text, Size from, Size count) { return Text(text.data() + from, count); }

}  // namespace

int TextLength(std::string_view text) { return static_cast<int>(text.size()); }

int BytesLength(const Bytes& bytes) { return static_cast<int>(bytes.size()); }

int FindText(std::string_view text, std::string_view subText, int startPosition, bool ignoreCase) {
  const Size length = text.size();
  const Size s = subText.size();
  // Any start below 2, zero and negatives included, begins at byte 1.
  const Size start = startPosition >= 2 ? static_cast<Size>(startPosition) : 1;
  if (start > length) return -1;
  // An empty `subText` gives 1 whatever the start, once the start lies within the text: "abc"
  // searched from 3 gives 1.
  if (s == 0) return 1;
  Size i = start - 1;
  // Only the first byte can be tested without comparing: skip cheaply when it cannot match.
  const unsigned char first = ignoreCase ? AsciiLower(ByteAt(subText, 0)) : ByteAt(subText, 0);
  while (length - i >= s) {
    unsigned char b = ByteAt(text, i);
    if ((ignoreCase ? AsciiLower(b) : b) == first && EqualAt(text, i, subText, ignoreCase))
      return static_cast<int>(i + 1);
    if (IsIncompleteFinal(text, i)) return -1;
    // Stepping by character means a match starting on the second byte of a double-byte character
    // is never seen: searching "\xB0\xA1" for "\xA1" tests only offset 0 and gives -1.
    i += CharStep(text, i);
  }
  return -1;
}

int FindTextReverse(std::string_view text, std::string_view subText,
                    std::optional<int> startPosition, bool ignoreCase) {
  const Size length = text.size();
  Size window = length;
  if (startPosition) {
    // `window` is the number of leading bytes an occurrence must fit in: start 5 on a 10-byte text
    // gives 4, and a start of 1 or less gives 0, so nothing is found.
    window = *startPosition <= 1 ? 0 : std::min(length, static_cast<Size>(*startPosition) - 1);
  }
  const Size s = subText.size();
  if (s == 0) return window >= 1 ? 1 : -1;
  int last = -1;
  Size i = 0;
  // The walk goes forward and keeps the last match: for "abab" and "ab" it matches at offsets 0
  // and 2, then stops at 3 because only 1 byte remains, giving 3.
  while (i < window && window - i >= s) {
    if (EqualAt(text, i, subText, ignoreCase)) last = static_cast<int>(i + 1);
    if (IsIncompleteFinal(text, i)) break;
    i += CharStep(text, i);
  }
  return last;
}

Text TextLeft(std::string_view text, int count) {
  if (count <= 0) return Text();
  // TextLeft, TextRight and TextMid count bytes, so a cut may split a double-byte character.
  return Slice(text, 0, std::min(text.size(), static_cast<Size>(count)));
}

Text TextRight(std::string_view text, int count) {
  if (count <= 0) return Text();
  Size n = std::min(text.size(), static_cast<Size>(count));
  return Slice(text, text.size() - n, n);
}

Text TextMid(std::string_view text, int startPosition, int count) {
  if (startPosition < 1 || static_cast<Size>(startPosition) > text.size() || count <= 0)
    return Text();
  Size from = static_cast<Size>(startPosition) - 1;
  // The count is clipped to what remains: "hello" from 3 for 10 gives "llo".
  return Slice(text, from, std::min(text.size() - from, static_cast<Size>(count)));
}

Text ReplaceSubtext(std::string_view text, std::string_view subText, std::string_view replacement,
                    int startPosition, int count, bool caseSensitive) {
  const Size length = text.size();
  const Size s = subText.size();
  const Size start = startPosition >= 1 ? static_cast<Size>(startPosition) : 1;
  // An empty text, an empty pattern, a start past the end or a count of 0 return a copy of `text`
  // unchanged.
  if (length == 0 || s == 0 || start > length || count == 0) return Text(text.data(), length);

  const bool ignoreCase = !caseSensitive;
  Text result;
  result.reserve(length);
  // Bytes before the start are copied as they are and never replaced.
  result.append(text.data(), start - 1);
  Size i = start - 1;
  int replaced = 0;
  while (length - i >= s) {
    if (EqualAt(text, i, subText, ignoreCase)) {
      result.append(replacement.data(), replacement.size());
      // The scan resumes after the whole match, so matches never overlap and the inserted
      // replacement is never scanned again.
      i += s;
      ++replaced;
      // A negative count never equals `replaced`, so it sets no limit.
      if (count > 0 && replaced == count) break;
      continue;
    }
    if (IsIncompleteFinal(text, i)) {  // an incomplete final character is dropped here
      i = length;
      break;
    }
    const Size step = CharStep(text, i);
    result.append(text.data() + i, step);
    i += step;
  }
  // This appends the untouched tail after the count is reached, or the fewer than `s` bytes left
  // when the loop ends; after an incomplete final character it appends nothing.
  result.append(text.data() + i, length - i);
  return result;
}

TextArray SplitText(std::string_view text, std::string_view delimiter,
                    std::optional<int> maxItems) {
  TextArray items;
  // An absent `maxItems` becomes -1, meaning no limit; a negative one becomes 0 and yields no
  // items.
  const int limit = maxItems ? std::max(*maxItems, 0) : -1;
  if (text.empty() || limit == 0) return items;
  // An empty delimiter yields the whole text as the one item.
  if (delimiter.empty()) {
    items.Append(Text(text.data(), text.size()));
    return items;
  }
  const Size length = text.size();
  const Size d = delimiter.size();
  Size i = 0;
  Size itemStart = 0;
  while (length - i >= d) {
    // A leading delimiter yields an empty first item: ",a" gives "" and "a".
    if (EqualAt(text, i, delimiter, false)) {
      items.Append(Slice(text, itemStart, i - itemStart));
      i += d;
      itemStart = i;
      // Reaching the limit returns at once, and the rest of the text is dropped rather than added
      // as a last item: "a,b,c" with 2 gives "a" and "b".
      if (limit > 0 && items.Count() == limit) return items;
      continue;
    }
    if (IsIncompleteFinal(text, i)) break;
    i += CharStep(text, i);
  }
  // When the text ends with the delimiter, `itemStart` equals `length` and no empty item is added.
  // After an incomplete final character breaks the walk, that byte stays in the last item.
  if (itemStart < length) items.Append(Slice(text, itemStart, length - itemStart));
  return items;
}

Text TrimBothEnds(std::string_view text) {
  const Size length = text.size();
  Size begin = 0;
  Size blank = 0;
  while (begin < length && BlankAt(text, begin, blank)) begin += blank;

  Size end = length;
  Size runStart = length;  // start of the current run of blanks; `length` when not in a run
  Size j = begin;
  while (j < length) {
    if (BlankAt(text, j, blank)) {
      if (runStart == length) runStart = j;
      j += blank;
      continue;
    }
    if (IsIncompleteFinal(text, j)) {
      // An incomplete final character: the result ends just before it, blanks before it stay.
      runStart = length;
      end = j;
      break;
    }
    runStart = length;
    j += CharStep(text, j);
  }
  // When the text ends inside a run of blanks, the result ends where that run began: "  ab  "
  // gives begin 2, run start 4, so "ab".
  if (runStart != length) end = runStart;
  // A text of blanks only leaves `begin` at `length` and gives the empty text.
  if (end <= begin) return Text();
  return Slice(text, begin, end - begin);
}

Text RemoveAllSpaces(std::string_view text) {
  const Size length = text.size();
  Text result;
  result.reserve(length);
  Size i = 0;
  Size blank = 0;
  while (i < length) {
    if (BlankAt(text, i, blank)) {
      i += blank;
    } else if (IsIncompleteFinal(text, i)) {
      break;  // an incomplete final character is dropped
    } else {
      const Size step = CharStep(text, i);
      result.append(text.data() + i, step);
      i += step;
    }
  }
  return result;
}

Text ToLowerCase(std::string_view text) {
  const Size length = text.size();
  Text result(text.data(), length);
  Size i = 0;
  while (i < length) {
    unsigned char b = ByteAt(text, i);
    if (IsLeadByte(b)) {
      // Stepping by two keeps the byte after a lead byte as it is even when it is an ASCII
      // capital, so "\x81A" keeps its 'A'. A lead byte at the very end moves `i` past `length`,
      // which ends the loop.
      i += 2;  // both bytes of a double-byte character stay as they are
    } else {
      result[i] = static_cast<char>(AsciiLower(b));
      i += 1;
    }
  }
  return result;
}

int ToInteger(std::string_view text) {
  const Size length = text.size();
  // 1. Full-width forms become ASCII.
  Text normal;
  normal.reserve(length);
  for (Size i = 0; i < length;) {
    unsigned char b = ByteAt(text, i);
    if (!IsLeadByte(b)) {
      normal.push_back(static_cast<char>(b));
      i += 1;
      continue;
    }
    if (i + 1 >= length) break;  // an incomplete final character is dropped
    unsigned char t = ByteAt(text, i + 1);
    // The A3 row maps to ASCII by dropping 0x80 from the trail byte: A3 B1 becomes 0x31, '1'.
    if (b == 0xA3 && t >= 0xA1 && t <= 0xFE) {
      normal.push_back(static_cast<char>(t - 0x80));
    } else if (b == 0xA1 && t == 0xA1) {
      normal.push_back(' ');
    } else if (b == 0xA1 && t == 0xAB) {
      normal.push_back('~');
    } else if (b == 0xA1 && (t == 0xEE || t == 0xEF)) {
      normal.push_back('*');
    } else {
      // Other double-byte characters are kept as they are; they are not digits, so parsing stops
      // at them.
      normal.append(text.data() + i, 2);
    }
    i += 2;
  }
  // 2-4. White space, sign, digits with 32-bit wrap-around.
  Size i = 0;
  while (i < normal.size() && ((normal[i] >= 0x09 && normal[i] <= 0x0D) || normal[i] == ' ')) ++i;
  bool negative = false;
  if (i < normal.size() && (normal[i] == '+' || normal[i] == '-')) {
    negative = normal[i] == '-';
    ++i;
  }
  // Unsigned arithmetic wraps modulo 2^32: "4294967297" gives 1, and "-5" becomes 0 - 5, the bit
  // pattern of -5.
  std::uint32_t value = 0;
  for (; i < normal.size() && IsAsciiDigit(normal[i]); ++i)
    value = value * 10u + static_cast<std::uint32_t>(normal[i] - '0');
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

Text BlankText(int count) {
  if (count <= 0) return Text();
  return Text(static_cast<Size>(count), ' ');
}

Bytes BlankBytes(int count) {
  if (count <= 0) return Bytes();
  return Bytes(static_cast<Size>(count), 0);
}

Bytes BytesLeft(const Bytes& bytes, int count) {
  Size n = count <= 0 ? 0 : std::min(bytes.size(), static_cast<Size>(count));
  // BytesLeft makes a negative or zero count an empty result and clips a large one to the size.
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

Bytes TextToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

namespace {

// A text with room for `n` bytes. Room for a large text is asked for in huge pages where the
// system has them: the text is written once, front to back, and one page fault per 2 MB costs far
// less than one per 4 KB.
Text TextWithRoom(Size n) {
  Text text;
  text.reserve(n);
  // Only texts of at least four huge pages are advised; smaller ones keep the ordinary allocation.
  if (n >= 4 * kHugePageBytes) AdviseHugePages(text.data(), n);
  return text;
}

}  // namespace

Text BytesToText(const Bytes& bytes) {
  if (bytes.empty()) return Text();  // an empty vector may hold no storage at all
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Bytes {'a', 0, 'b'} give "a"; only the bytes before the zero are reserved and copied.
  const std::string_view before = UpToFirstZero(all);
  Text text = TextWithRoom(before.size());
  text.append(before.data(), before.size());
  return text;
}

Text ReadTextFromBytes(const Bytes& bytes) { return BytesToText(bytes); }

Text CharFromCode(int code) {
  // Only the low byte counts: code 0x141 gives "A", and 0x100 gives the empty text.
  if ((code & 0xFF) == 0) return Text();
  return Text(1, static_cast<char>(code & 0xFF));
}

int BitOr(std::initializer_list<int> values) {
  std::uint32_t result = 0;
  // The values are combined as unsigned 32-bit words; an empty list gives 0.
  for (int v : values) result |= static_cast<std::uint32_t>(v);
  return static_cast<int>(result);
}

}  // namespace vantrel
