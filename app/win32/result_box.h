// The Win32 window's result box: a Rich Edit 2.0 control (RICHED20.DLL), or where a system lacks
// it the older Rich Edit of RICHED32.DLL, set up as the window description has it, and its whole
// text read, written and appended to as UTF-16.
#ifndef VANTREL_APP_WIN32_RESULT_BOX_H_
#define VANTREL_APP_WIN32_RESULT_BOX_H_

#include <windows.h>

#include <string>

#include "app/seam/window_description.h"

namespace vantrel::win32 {

// Makes the result box `description` describes as child `id` of `parent`, laid out for `dpi`:
// multi-line plain text in kResultBoxFace at kResultBoxPointSize, the system's window colour, no
// length limit of its own, and Tab and Shift+Tab moving on to the next tab stop instead of typing
// a tab. nullptr when neither rich-edit library can make it.
HWND CreateResultBox(HWND parent, int id, const ControlDescription& description, int dpi);

// Gives the box's text, and any it takes later, the font size for a window at `dpi`.
void FitResultBoxToDpi(HWND box, int dpi);

// The box's whole text; line breaks come out as "\r\n".
std::wstring ResultBoxText(HWND box);

// Replaces the box's whole text by `text`.
void SetResultBoxText(HWND box, const std::wstring& text);

// Joins `text` to the end of the box without an undo step, leaving the user's selection where it
// was. A box that showed its end (ShowsItsEnd) shows the new end; one scrolled up stays put.
void AppendToResultBox(HWND box, const std::wstring& text);

// Whether the last line of the box's text is in view: it is scrolled to its end, or needs no
// scrolling.
bool ShowsItsEnd(HWND box);

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_RESULT_BOX_H_
