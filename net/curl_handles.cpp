/*
 * Keeps libcurl's process-wide state in one heap object that is never freed. InitCurlOnce runs the
 * global initialisation and builds the cookie share exactly once, under a once_flag.
 * ProcessCookieShare calls it first, so callers need no set-up order of their own. The share's
 * lock callbacks pick a mutex by the kind of data libcurl names.
 */
#include "net/curl_handles.h"

#include <array>
#include <mutex>

namespace vantrel {
namespace {

struct ProcessState {
  bool initialised = false;
  CURLSH* share = nullptr;
  // One lock per kind of shared data, as libcurl asks for them.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
};

ProcessState& State() {
  // Never destroyed: requests on threads that outlive main() may still use the share.
  static ProcessState* state = new ProcessState;
  return *state;
}

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void*) {
  State().locks[static_cast<std::size_t>(data)].lock();
}

void UnlockShare(CURL*, curl_lock_data data, void*) {
  State().locks[static_cast<std::size_t>(data)].unlock();
}

std::once_flag initOnce;

}  // namespace

bool InitCurlOnce() {
  std::call_once(initOnce, [] {
    ProcessState& state = State();
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return;
    // Set before the share is made, so a failed share still reports success here, and
    // ProcessCookieShare then returns null.
    state.initialised = true;
    CURLSH* share = curl_share_init();
    if (share == nullptr) return;
    if (curl_share_setopt(share, CURLSHOPT_LOCKFUNC, LockShare) != CURLSHE_OK ||
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, UnlockShare) != CURLSHE_OK ||
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
      curl_share_cleanup(share);
      return;
    }
    state.share = share;
  });
  return State().initialised;
}

bool AppendLine(HeaderList& list, const char* line) {
  curl_slist* head = curl_slist_append(list.get(), line);
  if (head == nullptr) return false;  // `list` still owns what was built
  // curl_slist_append returns the list's first node. It differs from list.get() only when the list
  // was empty, so only the first append changes what `list` owns.
  if (!list) list.reset(head);
  return true;
}

std::optional<HeaderList> CurlList(const std::vector<std::string>& lines) {
  HeaderList list;
  for (const std::string& line : lines) {
    if (!AppendLine(list, line.c_str())) return std::nullopt;
  }
  return list;
}

CURLSH* ProcessCookieShare() {
  InitCurlOnce();
  return State().share;
}

}  // namespace vantrel
