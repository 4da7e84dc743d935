#include "app/win32/window_language.h"

#include "app/win32/window_strings.h"

namespace vantrel::win32 {
namespace {

static_assert(IDS_TEXT_NO_MATCH - IDS_TEXT_CAPTION + 1 == kWindowTexts,
              "a string for every WindowText, numbered in its order");

// The string `id` in the string table block of `language`, read from the resource itself: a block
// holds sixteen strings, each its length in UTF-16 code units and then its characters.
bool FindString(UINT id, LANGID language, std::wstring& text) {
  HMODULE module = GetModuleHandleW(nullptr);
  constexpr WORD kStringType = 6;  // RT_STRING, which names the ANSI form here
  HRSRC block = FindResourceExW(module, MAKEINTRESOURCEW(kStringType),
                                MAKEINTRESOURCEW(id / 16 + 1), language);
  if (block == nullptr) return false;
  HGLOBAL loaded = LoadResource(module, block);
  const auto* entry = static_cast<const WCHAR*>(LockResource(loaded));
  if (entry == nullptr) return false;
  const WCHAR* end = entry + SizeofResource(module, block) / sizeof(WCHAR);
  for (UINT i = 0; i < id % 16; ++i) {
    if (entry >= end) return false;
    entry += 1 + *entry;
  }
  if (entry >= end || *entry == 0 || entry + 1 + *entry > end) return false;
  text.assign(entry + 1, *entry);
  return true;
}

}  // namespace

LANGID TextsForUiLanguage(LANGID uiLanguage) {
  return PRIMARYLANGID(uiLanguage) == LANG_ENGLISH ? kEnglishTexts : kChineseTexts;
}

LANGID WindowLanguage() {
  static const LANGID language = TextsForUiLanguage(GetUserDefaultUILanguage());
  return language;
}

std::wstring WindowString(UINT id, LANGID language) {
  std::wstring text;
  if (FindString(id, language, text) || FindString(id, kChineseTexts, text)) return text;
  return {};
}

std::wstring WindowString(UINT id) { return WindowString(id, WindowLanguage()); }

std::wstring WindowWords(WindowText text) {
  return WindowString(IDS_TEXT_CAPTION + static_cast<UINT>(text));
}

}  // namespace vantrel::win32
