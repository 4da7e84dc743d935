/*
 * Keeps one process-wide FetchSettings behind a mutex. CurrentFetchSettings returns a copy made
 * under the lock, and SetFetchSettings replaces the whole value under it. ClearProcessCookieStore
 * empties the shared cookie store through a throwaway easy handle.
 */
#include "net/fetch_settings.h"

#include <mutex>

#include "net/curl_handles.h"

namespace vantrel {
namespace {

std::mutex settingsLock;

FetchSettings& Settings() {
  static FetchSettings* settings = new FetchSettings;
  return *settings;
}

}  // namespace

FetchSettings CurrentFetchSettings() {
  std::lock_guard<std::mutex> guard(settingsLock);
  return Settings();
}

void SetFetchSettings(const FetchSettings& settings) {
  std::lock_guard<std::mutex> guard(settingsLock);
  Settings() = settings;
}

void ClearProcessCookieStore() {
  CURLSH* share = ProcessCookieShare();
  if (share == nullptr) return;
  EasyHandle easy(curl_easy_init());
  if (!easy) return;
  curl_easy_setopt(easy.get(), CURLOPT_SHARE, share);
  // An empty file name starts libcurl's cookie engine without reading any file.
  curl_easy_setopt(easy.get(), CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, "ALL");
}

}  // namespace vantrel
