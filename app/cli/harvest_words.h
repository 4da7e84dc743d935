// The command line's messages through gettext's message catalogue, domain "vantrel-harvest": the
// English texts are the message ids, and the catalogue of the user's language (the Chinese one,
// app/cli/po/zh_CN.po) gives that language's texts. Before UseUserLanguage (harvest_language.h)
// has run, and in every language without a catalogue, the English texts are used. Texts with
// arguments are printf formats whose arguments are all strings ("%s"); msgfmt --check holds each
// translation to its message's arguments.
#ifndef VANTREL_APP_CLI_HARVEST_WORDS_H_
#define VANTREL_APP_CLI_HARVEST_WORDS_H_

#include <cstdint>
#include <cstdio>
#include <string>

namespace vantrel {

inline constexpr char kMessageDomain[] = "vantrel-harvest";

// `english` in the user's language: the catalogue's text, or `english` itself.
const char* Tr(const char* english);

// `format` with each "%s" replaced by the next of `arguments`, as printf does.
template <class... Strings>
std::string Format(const char* format, const Strings&... arguments) {
  const int size = std::snprintf(nullptr, 0, format, std::string(arguments).c_str()...);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, format, std::string(arguments).c_str()...);
  return text;
}

// `count` in the form for that number of `one` or `many` ("%s address", "%s addresses") in the
// user's language, the number put in for its "%s".
std::string TrCount(const char* one, const char* many, std::uint64_t count);

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_WORDS_H_
