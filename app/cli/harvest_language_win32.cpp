#include <libintl.h>
#include <windows.h>

#include <string>

#include "app/cli/harvest_language.h"
#include "app/cli/harvest_words.h"

namespace vantrel {
namespace {

// The folder of the catalogues, in UTF-16: "locale" beside the program.
std::wstring WideCatalogueFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return path.substr(0, slash + 1) + L"locale";
}

}  // namespace

std::string CatalogueFolder() {
  const std::wstring wide = WideCatalogueFolder();
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string folder(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), folder.data(), size,
                      nullptr, nullptr);
  return folder;
}

void UseUserLanguage() {
  // libintl reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG as on Linux, and where the environment
  // names none, the user's preferred UI languages (GetUserPreferredUILanguages).
  const std::wstring folder = WideCatalogueFolder();
  if (!folder.empty()) wbindtextdomain(kMessageDomain, folder.c_str());
  bind_textdomain_codeset(kMessageDomain, "UTF-8");
}

}  // namespace vantrel
