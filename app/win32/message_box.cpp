/*
 * Shows message boxes that have no owner window, and reports fatal errors. ShowMessageBox turns
 * the Text into UTF-16, picks the caption and adds task modality through MessageBoxStyle.
 * InstallFatalErrorBox makes ReportFatalInBox the fatal reporter, which writes the report to
 * standard error as UTF-8 before it shows the error box.
 */
#include "app/win32/message_box.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "app/seam/window_services.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_language.h"
#include "text/codepage.h"

namespace vantrel::win32 {
namespace {

void ReportFatalInBox(const Text& report) {
  // Standard error too, for whoever started the program from a console or a test.
  const std::string utf8 = GbkToUtf8(View(report));
  // Flushed here because the box below blocks this thread until it is closed.
  std::fprintf(stderr, "%s\n", utf8.c_str());
  std::fflush(stderr);
  const std::wstring text = WideFromText(View(report));
  MessageBoxW(nullptr, text.c_str(), L"错误", MB_ICONERROR);
}

}  // namespace

unsigned MessageBoxStyle(int style) {
  const auto flags = static_cast<unsigned>(style);
  // A system-modal style passes through unchanged, so 0x1030 stays 0x1030.
  if ((flags & static_cast<unsigned>(MB_SYSTEMMODAL)) != 0) return flags;
  return flags | static_cast<unsigned>(MB_TASKMODAL);
}

int ShowMessageBox(const Text& message, int style, const std::optional<Text>& title) {
  const std::wstring text = WideFromText(View(message));
  // With no title given, the caption is the window's words for the message title.
  const std::wstring caption =
      title ? WideFromText(View(*title)) : WindowWords(WindowText::kMessageTitle);
  return MessageBoxW(nullptr, text.c_str(), caption.c_str(), MessageBoxStyle(style));
}

void InstallFatalErrorBox() { SetFatalReporter(&ReportFatalInBox); }

}  // namespace vantrel::win32
