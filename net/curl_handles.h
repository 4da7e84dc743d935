// Owners for libcurl handles, and the process-wide libcurl state: the one-time global
// initialisation and the shared in-memory cookie store.
#ifndef VANTREL_NET_CURL_HANDLES_H_
#define VANTREL_NET_CURL_HANDLES_H_

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlistCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using HeaderList = std::unique_ptr<curl_slist, SlistCleanup>;
using UrlHandle = std::unique_ptr<CURLU, UrlCleanup>;

// Appends a copy of `line` to `list`; false when libcurl could not (the list is as it was).
bool AppendLine(HeaderList& list, const char* line);

// `lines` as one of libcurl's string lists (null when `lines` is empty); none when it could not be
// built.
std::optional<HeaderList> CurlList(const std::vector<std::string>& lines);

// Sets options on one easy handle in a row and remembers whether libcurl took every one.
class EasyOptions {
 public:
  explicit EasyOptions(CURL* easy) : easy_(easy) {}
  template <typename Value>
  EasyOptions& Set(CURLoption option, Value value) {
    if (ok_ && curl_easy_setopt(easy_, option, value) != CURLE_OK) ok_ = false;
    return *this;
  }
  bool ok() const { return ok_; }

 private:
  CURL* easy_;
  bool ok_ = true;
};

// Runs curl_global_init and creates the cookie share, once per process; later calls return at
// once. Returns false when libcurl could not be initialised.
bool InitCurlOnce();

// The share handle holding the process cookie store (null when initialisation failed). Attaching
// it to an easy handle with cookies switched on makes that request read and write the store.
CURLSH* ProcessCookieShare();

}  // namespace vantrel

#endif  // VANTREL_NET_CURL_HANDLES_H_
