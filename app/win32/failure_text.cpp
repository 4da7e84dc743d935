#include "app/win32/failure_text.h"

#include <cwchar>
#include <utility>
#include <vector>

#include "app/win32/wide_text.h"
#include "app/win32/window_language.h"
#include "app/win32/window_strings.h"

namespace vantrel::win32 {
namespace {

static_assert(IDS_FAILURE_OTHER - IDS_FAILURE_NO_URL + 1 == kFailureKinds,
              "a string for every kind, numbered in the kinds' order");

// `pattern` with its inserts %1, %2, ... replaced by `arguments`, all at once, so that an
// argument holding "%2" is never read as an insert. Missing arguments read as empty.
std::wstring Format(const std::wstring& pattern, std::vector<std::wstring> arguments) {
  arguments.resize(9);
  DWORD_PTR inserts[9];
  for (std::size_t i = 0; i < 9; ++i)
    inserts[i] = reinterpret_cast<DWORD_PTR>(arguments[i].c_str());
  wchar_t* formatted = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY,
      pattern.c_str(), 0, 0, reinterpret_cast<LPWSTR>(&formatted), 0,
      reinterpret_cast<va_list*>(inserts));
  std::wstring text = length > 0 ? std::wstring(formatted, length) : std::wstring();
  if (formatted != nullptr) LocalFree(formatted);
  return text;
}

// A host name, URL or proxy as typed into the URL box: code page 936.
std::wstring FromBox(const std::string& text) { return WideFromText(text); }

// The system's or the library's words, in the system's ANSI code page.
std::wstring FromSystem(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), n);
  return wide;
}

std::wstring FactText(const HarvestFailure& failure, FailureFact fact, LANGID language) {
  switch (fact) {
    case FailureFact::kUrl:
      return FromBox(failure.url);
    case FailureFact::kHost:
      return FromBox(failure.host);
    case FailureFact::kProxy:
      return FromBox(failure.proxy);
    case FailureFact::kPeer:
      // Where the request went: the host's port, or the proxy it went through.
      if (!failure.proxy.empty())
        return Format(WindowString(IDS_PEER_PROXY, language), {FromBox(failure.proxy)});
      return Format(WindowString(IDS_PEER_HOST_PORT, language),
                    {FromBox(failure.host), std::to_wstring(failure.port)});
    case FailureFact::kDetail:
      return FromSystem(failure.detail);
    case FailureFact::kSeconds: {
      wchar_t seconds[32];
      std::swprintf(seconds, 32, L"%.1f", failure.seconds);
      return seconds;
    }
    case FailureFact::kBytes:
      return std::to_wstring(failure.bytes);
    case FailureFact::kStatusLine: {
      // "404 Not Found", or "404" without a reason phrase (its bytes as Latin-1).
      std::wstring line = std::to_wstring(failure.status);
      if (!failure.reason.empty()) line += L' ';
      for (const char byte : failure.reason)
        line += static_cast<wchar_t>(static_cast<unsigned char>(byte));
      return line;
    }
  }
  return {};
}

}  // namespace

std::wstring FailureText(const HarvestFailure& failure, LANGID language) {
  std::vector<std::wstring> facts;
  for (const FailureFact fact : FactsOf(failure.kind)) {
    facts.push_back(FactText(failure, fact, language));
  }
  const auto kind = static_cast<int>(failure.kind);
  const UINT id = IDS_FAILURE_NO_URL +
                  static_cast<UINT>(kind >= 0 && kind < kFailureKinds ? kind : kFailureKinds - 1);
  return Format(WindowString(id, language), std::move(facts));
}

std::wstring FailureText(const HarvestFailure& failure) {
  return FailureText(failure, WindowLanguage());
}

}  // namespace vantrel::win32
