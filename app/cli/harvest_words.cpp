#include "app/cli/harvest_words.h"

#include <libintl.h>

namespace vantrel {

const char* Tr(const char* english) { return dgettext(kMessageDomain, english); }

std::string TrCount(const char* one, const char* many, std::uint64_t count) {
  // ngettext takes an unsigned long; a count beyond it takes the form for many.
  const auto n = static_cast<unsigned long>(count <= 0xFFFFFFFFu ? count : 0xFFFFFFFFu);
  return Format(dngettext(kMessageDomain, one, many, n), std::to_string(count));
}

}  // namespace vantrel
