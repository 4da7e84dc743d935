#include <libintl.h>
#include <locale.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/cli/harvest_language.h"
#include "app/cli/harvest_words.h"

namespace vantrel {

std::string CatalogueFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return {};
  return (program.parent_path().parent_path() / "share" / "locale").string();
}

void UseUserLanguage() {
  // The messages' category alone, for this thread, the only one that words messages: numbers,
  // character classes and the rest stay as C has them. The locale lives as long as the process.
  static const locale_t messages = newlocale(LC_MESSAGES_MASK, "", static_cast<locale_t>(0));
  if (messages != static_cast<locale_t>(0)) uselocale(messages);
  const std::string folder = CatalogueFolder();
  if (!folder.empty()) bindtextdomain(kMessageDomain, folder.c_str());
  bind_textdomain_codeset(kMessageDomain, "UTF-8");
}

}  // namespace vantrel
