// The whole text of a rich-edit control as plain UTF-16, moved with EM_STREAMOUT and EM_STREAMIN
// (SF_TEXT, without SFF_SELECTION). Line breaks come out as "\r\n".
#ifndef VANTREL_APP_WIN32_RICH_EDIT_STREAM_H_
#define VANTREL_APP_WIN32_RICH_EDIT_STREAM_H_

#include <windows.h>

#include <string>

namespace vantrel::win32 {

std::wstring StreamOutText(HWND richEdit);

// Replaces the whole content of `richEdit` by `text`.
void StreamInText(HWND richEdit, const std::wstring& text);

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_RICH_EDIT_STREAM_H_
