// What screen readers are told about a control that cannot say it itself, through the system's
// dynamic annotation (IAccPropServices of oleacc): its name, its role. The annotations last until
// cleared or the control is gone. The calling thread needs COM (CoInitializeEx).
#ifndef VANTREL_APP_WIN32_ACCESSIBLE_NAMES_H_
#define VANTREL_APP_WIN32_ACCESSIBLE_NAMES_H_

#include <windows.h>

#include <string>

namespace vantrel::win32 {

// Annotates `control` with the name `name`; false where the system keeps no annotations.
bool AnnotateAccessibleName(HWND control, const std::wstring& name);

// Annotates `control` with the role `role` (a ROLE_SYSTEM_ value); false as above.
bool AnnotateAccessibleRole(HWND control, long role);

// Removes the name and role annotations of `control`.
void ClearAccessibleAnnotations(HWND control);

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_ACCESSIBLE_NAMES_H_
