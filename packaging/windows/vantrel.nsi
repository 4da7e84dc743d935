; The Vantrel installer for 64-bit Windows, built by makensis (packaging/windows/CMakeLists.txt,
; target vantrel_setup), which defines VERSION, VERSION4 (four numbers), STAGE (the folder with
; the two programs and vantrel-harvest's catalogue under locale\), ICON, COPYRIGHT and OUTFILE.
; The script is UTF-8.
;
; It installs for the current user only, without administrator rights, into
; %LOCALAPPDATA%\Programs\Vantrel, adds the Start-menu shortcut "Vantrel" and registers its
; uninstaller under HKCU. /S installs or uninstalls without a window. Installing over an earlier
; version installs into the folder that version used and replaces its files. Uninstalling removes
; exactly the files, the shortcut and the key the installer made: never a whole folder.
;
; A page (or /AddToPath on the command line) adds the install folder to the user's PATH, so that
; vantrel-harvest runs from any new console; uninstalling takes that entry out again, and only
; that one. A PATH too long to edit safely within the installer's string length is left as it is.
;
; Setup and uninstall first make sure that neither program runs from the install folder (a running
; program's file cannot be opened for writing), and ask the user to close it; silently, they end
; with exit code 3 instead and change nothing.
;
; Exit codes: 0 done; 1 cancelled by the user; 2 stopped by the script; 3 Vantrel runs from the
; install folder, nothing was changed; 4 installed, but the PATH was left unchanged (too long, or
; not a string, to edit safely).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel"
!define ENVIRONMENT_KEY "Environment"
!define EXIT_RUNNING 3
!define EXIT_PATH_UNCHANGED 4

Name "Vantrel"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vantrel"
; An installed version's folder, so that a newer version replaces it in place.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "nsDialogs.nsh"
!include "WinMessages.nsh"
!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
Page custom PathPage PathPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the default; the user's own is chosen when it is one of these.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString PathTitle ${LANG_ENGLISH} "Command line"
LangString PathTitle ${LANG_SIMPCHINESE} "命令行"
LangString PathSubtitle ${LANG_ENGLISH} "Run vantrel-harvest from any console."
LangString PathSubtitle ${LANG_SIMPCHINESE} "在任何控制台中运行 vantrel-harvest。"
LangString PathCheckbox ${LANG_ENGLISH} "&Add the Vantrel folder to my PATH"
LangString PathCheckbox ${LANG_SIMPCHINESE} "将 Vantrel 文件夹添加到我的 PATH(&A)"
LangString PathNote ${LANG_ENGLISH} \
  "Consoles opened afterwards then find vantrel-harvest.exe by its name. Uninstalling Vantrel takes the folder out of PATH again."
LangString PathNote ${LANG_SIMPCHINESE} \
  "之后打开的控制台即可直接按名称找到 vantrel-harvest.exe。卸载 Vantrel 时会把该文件夹从 PATH 中移除。"
LangString PathLeft ${LANG_ENGLISH} \
  "Your PATH was left unchanged: it is too long (or not a plain string) to be edited safely here. Add $INSTDIR to it yourself to run vantrel-harvest from any console."
LangString PathLeft ${LANG_SIMPCHINESE} \
  "您的 PATH 未作更改：它太长（或不是普通字符串），无法在此安全地编辑。如需在任何控制台中运行 vantrel-harvest，请自行将 $INSTDIR 添加到 PATH。"
LangString PathStays ${LANG_ENGLISH} \
  "Your PATH was left unchanged: it is too long (or not a plain string) to be edited safely here. Take $PathEntry out of it yourself."
LangString PathStays ${LANG_SIMPCHINESE} \
  "您的 PATH 未作更改：它太长（或不是普通字符串），无法在此安全地编辑。请自行将 $PathEntry 从 PATH 中移除。"
LangString Running ${LANG_ENGLISH} \
  "Vantrel is running ($RunningProgram). Close it, then choose Retry."
LangString Running ${LANG_SIMPCHINESE} \
  "Vantrel 正在运行（$RunningProgram）。请先关闭它，然后选择“重试”。"

; The installer's version block, in English (United States) as the programs' own.
VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Vantrel"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Vantrel ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Vantrel developers"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "OriginalFilename" "vantrel-${VERSION}-win64-setup.exe"

Var AddToPath        ; 1: the install folder goes on PATH; 0: it does not
Var PathBox          ; the page's check box
Var RunningProgram   ; the program found running, for the message
Var PathValue        ; the user's PATH as read (unexpanded)
Var PathType         ; its registry type: 1 REG_SZ, 2 REG_EXPAND_SZ; 0 when there is none
Var PathState        ; "ok", "none", or "left" when it cannot be edited safely
Var PathEntry        ; the entry asked for
Var PathResult       ; the PATH being built
Var PathItem         ; one entry of it
Var PathAt           ; where the walk stands
Var PathChar         ; the character there
Var PathFound        ; 1 when the entry is on PATH

; ---------------------------------------------------------------------------------------------
; A running Vantrel: either program, run from the install folder, holds its file open for as long
; as it runs, so the file cannot be opened for writing. Asks the user to close it (Retry) or gives
; up (Cancel; silently at once), ending with EXIT_RUNNING.
!macro DEFINE_CLOSE_RUNNING PREFIX
Function ${PREFIX}CloseRunningVantrel
  check:
  StrCpy $RunningProgram ""
  ${If} ${FileExists} "$INSTDIR\vantrel.exe"
    ClearErrors
    FileOpen $0 "$INSTDIR\vantrel.exe" a
    ${If} ${Errors}
      StrCpy $RunningProgram "vantrel.exe"
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\vantrel-harvest.exe"
    ClearErrors
    FileOpen $0 "$INSTDIR\vantrel-harvest.exe" a
    ${If} ${Errors}
      StrCpy $RunningProgram "vantrel-harvest.exe"
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
  ${If} $RunningProgram != ""
    DetailPrint "$(Running)"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" /SD IDCANCEL IDRETRY check
    SetErrorLevel ${EXIT_RUNNING}
    Quit
  ${EndIf}
FunctionEnd
!macroend
!insertmacro DEFINE_CLOSE_RUNNING ""
!insertmacro DEFINE_CLOSE_RUNNING "un."

; ---------------------------------------------------------------------------------------------
; The user's PATH (HKCU\Environment, Path), read whole or not at all: the installer's strings hold
; NSIS_MAX_STRLEN characters, and a PATH that would not fit, with room for the characters `Push N`
; asks for, is never read, let alone written back cut short. Sets PathValue, PathType and
; PathState.
!macro DEFINE_READ_PATH PREFIX
Function ${PREFIX}ReadUserPath
  Pop $5   ; the characters to be added
  StrCpy $PathValue ""
  StrCpy $PathType 0
  StrCpy $PathState "none"
  ; HKEY_CURRENT_USER as a 64-bit handle; KEY_READ.
  System::Call 'advapi32::RegOpenKeyExW(p -2147483647, w "${ENVIRONMENT_KEY}", i 0, i 0x20019, *p .r1) i .r0'
  ${If} $0 != 0
    Return
  ${EndIf}
  System::Call 'advapi32::RegQueryValueExW(p r1, w "Path", p 0, *i .r2, p 0, *i .r3) i .r0'
  System::Call 'advapi32::RegCloseKey(p r1)'
  ${If} $0 != 0
    Return   ; no PATH of the user's own
  ${EndIf}
  StrCpy $PathState "left"
  ${If} $2 != 1
  ${AndIf} $2 != 2
    Return   ; not a string
  ${EndIf}
  ; Room for the value (its terminating zero included) and what is to be added.
  IntOp $4 $3 / 2
  IntOp $4 $4 + $5
  IntOp $4 $4 + 1
  ${If} $4 > ${NSIS_MAX_STRLEN}
    Return
  ${EndIf}
  ClearErrors
  ReadRegStr $PathValue HKCU "${ENVIRONMENT_KEY}" "Path"
  ${If} ${Errors}
  ${AndIf} $3 > 2
    StrCpy $PathValue ""
    Return
  ${EndIf}
  ; The string read must be the whole value (an embedded zero would cut it short).
  StrLen $4 $PathValue
  IntOp $4 $4 * 2
  IntOp $5 $3 - $4
  ${If} $5 != 0
  ${AndIf} $5 != 2
    StrCpy $PathValue ""
    Return
  ${EndIf}
  StrCpy $PathType $2
  StrCpy $PathState "ok"
FunctionEnd
!macroend
!insertmacro DEFINE_READ_PATH ""
!insertmacro DEFINE_READ_PATH "un."

; Writes PathResult back with the type the value had (REG_EXPAND_SZ for a new one, as Windows
; keeps it), or removes the value when `Push 1` asked for an empty result to go, and tells the
; running programs that the environment changed.
!macro DEFINE_WRITE_PATH PREFIX
Function ${PREFIX}WriteUserPath
  Pop $0
  ${If} $PathResult == ""
  ${AndIf} $0 == 1
    DeleteRegValue HKCU "${ENVIRONMENT_KEY}" "Path"
  ${ElseIf} $PathType == 1
    WriteRegStr HKCU "${ENVIRONMENT_KEY}" "Path" $PathResult
  ${Else}
    WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" $PathResult
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd
!macroend
!insertmacro DEFINE_WRITE_PATH ""
!insertmacro DEFINE_WRITE_PATH "un."

; Walks PathValue entry by entry (";" apart), keeping in PathResult every entry but those naming
; PathEntry (letter case and a final "\" aside), which are dropped when `Push 1` asked for it.
; PathFound says whether one was there. Nothing else changes: empty entries, spaces and order stay.
!macro DEFINE_WALK_PATH PREFIX
Function ${PREFIX}WalkUserPath
  Pop $1   ; 1: drop the entries naming PathEntry
  StrCpy $PathResult ""
  StrCpy $PathFound 0
  StrCpy $PathItem ""
  StrCpy $PathAt 0
  StrCpy $2 0   ; entries kept so far
  loop:
    StrCpy $PathChar $PathValue 1 $PathAt
    ${If} $PathChar == ";"
    ${OrIf} $PathChar == ""
      StrCpy $3 $PathItem
      StrCpy $4 $3 1 -1
      ${If} $4 == "\"
        StrCpy $3 $3 -1
      ${EndIf}
      ${If} $3 == $PathEntry   ; StrCmp ignores letter case
        StrCpy $PathFound 1
      ${EndIf}
      ${If} $3 != $PathEntry
      ${OrIf} $1 != 1
        ${If} $2 > 0
          StrCpy $PathResult "$PathResult;"
        ${EndIf}
        StrCpy $PathResult "$PathResult$PathItem"
        IntOp $2 $2 + 1
      ${EndIf}
      StrCpy $PathItem ""
      ${If} $PathChar == ""
        Return
      ${EndIf}
    ${Else}
      StrCpy $PathItem "$PathItem$PathChar"
    ${EndIf}
    IntOp $PathAt $PathAt + 1
    Goto loop
FunctionEnd
!macroend
!insertmacro DEFINE_WALK_PATH ""
!insertmacro DEFINE_WALK_PATH "un."

; Takes the entry the installer added (recorded in the uninstall key as PathEntry) out of PATH.
!macro DEFINE_REMOVE_PATH PREFIX
Function ${PREFIX}RemoveAddedPathEntry
  ReadRegStr $PathEntry HKCU "${UNINSTALL_KEY}" "PathEntry"
  ${If} $PathEntry == ""
    Return
  ${EndIf}
  Push 0
  Call ${PREFIX}ReadUserPath
  ${If} $PathState == "left"
    DetailPrint "$(PathStays)"
    MessageBox MB_OK|MB_ICONINFORMATION "$(PathStays)" /SD IDOK
    SetErrorLevel ${EXIT_PATH_UNCHANGED}
    Return
  ${EndIf}
  ${If} $PathState == "ok"
    Push 1
    Call ${PREFIX}WalkUserPath
    ${If} $PathFound == 1
      ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "PathCreated"
      Push $0
      Call ${PREFIX}WriteUserPath
    ${EndIf}
  ${EndIf}
  DeleteRegValue HKCU "${UNINSTALL_KEY}" "PathEntry"
  DeleteRegValue HKCU "${UNINSTALL_KEY}" "PathCreated"
FunctionEnd
!macroend
!insertmacro DEFINE_REMOVE_PATH ""
!insertmacro DEFINE_REMOVE_PATH "un."

; Adds the install folder at the end of PATH, unless it is there already; records the entry so
; that uninstalling takes it out again. A PATH that cannot be edited safely is left as it is, and
; the user is told.
Function AddInstallFolderToPath
  StrCpy $PathEntry $INSTDIR
  StrLen $0 $INSTDIR
  IntOp $0 $0 + 1   ; and its separator
  Push $0
  Call ReadUserPath
  ${If} $PathState == "left"
    DetailPrint "$(PathLeft)"
    MessageBox MB_OK|MB_ICONINFORMATION "$(PathLeft)" /SD IDOK
    SetErrorLevel ${EXIT_PATH_UNCHANGED}
    Return
  ${EndIf}
  Push 0
  Call WalkUserPath
  ${If} $PathFound == 1
    Return   ; there already: the user's own entry, or ours from an earlier install
  ${EndIf}
  ${If} $PathState == "none"
    StrCpy $PathResult $INSTDIR
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathCreated" 1
  ${ElseIf} $PathValue == ""
    StrCpy $PathResult $INSTDIR
  ${Else}
    ; Always one separator of its own, so that taking the entry out restores the value exactly.
    StrCpy $PathResult "$PathValue;$INSTDIR"
  ${EndIf}
  Push 0
  Call WriteUserPath
  WriteRegStr HKCU "${UNINSTALL_KEY}" "PathEntry" $INSTDIR
FunctionEnd

; ---------------------------------------------------------------------------------------------
Function .onInit
  ; The earlier install's choice, unless the command line makes one: /AddToPath (or
  ; /AddToPath=1) adds the install folder to PATH, /AddToPath=0 leaves it off.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "PathEntry"
  ${If} $0 == ""
    StrCpy $AddToPath 0
  ${Else}
    StrCpy $AddToPath 1
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AddToPath" $1
  ${IfNot} ${Errors}
    ${If} $1 == "=0"
      StrCpy $AddToPath 0
    ${Else}
      StrCpy $AddToPath 1
    ${EndIf}
  ${EndIf}
FunctionEnd

Function PathPage
  !insertmacro MUI_HEADER_TEXT "$(PathTitle)" "$(PathSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateCheckbox} 0 0 100% 12u "$(PathCheckbox)"
  Pop $PathBox
  ${If} $AddToPath == 1
    ${NSD_Check} $PathBox
  ${EndIf}
  ${NSD_CreateLabel} 0 20u 100% 40u "$(PathNote)"
  Pop $0
  nsDialogs::Show
FunctionEnd

Function PathPageLeave
  ${NSD_GetState} $PathBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AddToPath 1
  ${Else}
    StrCpy $AddToPath 0
  ${EndIf}
FunctionEnd

Section "Vantrel" SectionProgram
  SetShellVarContext current
  Call CloseRunningVantrel
  SetOutPath "$INSTDIR"
  File "${STAGE}/vantrel.exe"
  File "${STAGE}/vantrel-harvest.exe"
  ; vantrel-harvest's Chinese messages, which it looks for beside itself.
  SetOutPath "$INSTDIR\locale\zh_CN\LC_MESSAGES"
  File "${STAGE}/locale/zh_CN/LC_MESSAGES/vantrel-harvest.mo"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Vantrel.lnk" "$INSTDIR\vantrel.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vantrel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vantrel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Vantrel developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ; The programs' size in KiB, as makensis counted it.
  SectionGetSize ${SectionProgram} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; An entry an earlier install added for another folder, or one no longer wanted, goes first.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "PathEntry"
  ${If} $0 != ""
    ${If} $AddToPath != 1
    ${OrIf} $0 != $INSTDIR
      Call RemoveAddedPathEntry
    ${EndIf}
  ${EndIf}
  ${If} $AddToPath == 1
    Call AddInstallFolderToPath
  ${EndIf}
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.CloseRunningVantrel
  Call un.RemoveAddedPathEntry
  Delete "$SMPROGRAMS\Vantrel.lnk"
  Delete "$INSTDIR\vantrel.exe"
  Delete "$INSTDIR\vantrel-harvest.exe"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$INSTDIR\locale\zh_CN\LC_MESSAGES\vantrel-harvest.mo"
  ; Only when empty: files the user put there stay, and so do the folders holding them.
  RMDir "$INSTDIR\locale\zh_CN\LC_MESSAGES"
  RMDir "$INSTDIR\locale\zh_CN"
  RMDir "$INSTDIR\locale"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
