; The Windows setup program (64-bit, as the program is), in Chinese: by default a per-user install
; that needs no administrator rights; run as an administrator, it can install for every account.
; scripts/build_windows.sh runs makensis on this file with these definitions:
;   IDENTITY   the include file of the program's name, publisher and version (identity.nsh.in)
;   ICON       the program's icon (.ico)
;   LICENSE    the program's licence text, shown on the licence page (UTF-8 with its mark)
;   FILES      an include file with a line ${MivoraFile} "\folder" "name" "source" for each file
;              of the portable folder ("" for the top folder)
;   FOLDERS    an include file with a line ${MivoraFolder} "\folder" for each folder under the
;              top one, deepest first
;   SIZE_KB    the installed size, for the uninstall entry
;   OUTFILE    the setup program to write
;
; Switches of the setup program: /S silent, /ALLUSERS for every account (administrators only),
; /NODESKTOP no desktop shortcut, /D=folder (last, unquoted). Of the uninstaller: /S silent.
; Exit codes of both: 0 done, 1 cancelled, 2 the program is running, 3 a file could not be
; written, replaced or removed, 4 administrator rights are needed.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "${IDENTITY}"
!define EXE "mivora.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${ORGANIZATION}"
!define SETTINGS_KEY "Software\${ORGANIZATION}\Installer"
; Where the setup program unpacks the new files and keeps the replaced ones until the swap is
; complete, and where the uninstaller puts the program aside: inside the install folder, so that
; every move is a rename on the same drive.
!define WORK "~setup"

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "${NAME}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "FileDescription" "${NAME} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "GPL-3.0-or-later"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "运行 ${NAME}"
!define MUI_WELCOMEPAGE_TEXT "这个向导把 ${NAME} ${VERSION} 安装到你选的文件夹里，在开始菜单放一个“${NAME}”，\
    也可以在桌面放一个快捷方式。默认只为你自己安装，不需要管理员权限。$\r$\n$\r$\n\
    如果 ${NAME} 正在运行，请先关闭它。已经安装的旧版本会被替换，保存的题目、PDF 和设置都保留。\
    $\r$\n$\r$\n点击“下一步”继续。"
!define MUI_LICENSEPAGE_BUTTON "我接受(&I)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "如果你接受许可证的条款，请点击“我接受(I)”继续安装。\
    必须接受这些条款才能安装 ${NAME}。"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

Var AllUsers        ; 1: for every account (Program Files, HKLM), 0: for this user alone
Var IsAdmin
Var DirGiven        ; 1 when /D= chose the folder
Var AllUsersGiven   ; 1 with /ALLUSERS
Var NoDesktop       ; 1 with /NODESKTOP
Var CreatedFolder   ; the highest folder of the install path that the setup program made
Var Failed          ; the file that could not be written, replaced or removed
Var ModeUser
Var ModeAll

!macro CheckAdmin
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        StrCpy $IsAdmin 1
    ${Else}
        StrCpy $IsAdmin 0
    ${EndIf}
!macroend

; Stops the run with exit code ${code} after telling the user why (a silent run only exits).
!macro Stop code message
    MessageBox MB_OK|MB_ICONSTOP "${message}" /SD IDOK
    SetErrorLevel ${code}
    Quit
!macroend

!macro UseMode
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
!macroend

; Puts $INSTDIR\mivora.exe aside into ${aside} and makes sure that no copy of it runs: Windows lets
; a running program be renamed but not opened for writing, Wine does neither. Once it is aside,
; nothing can start the program from this folder, so no copy can start between this check and the
; work on the files.
; Sets $0 to 1 when a copy runs (the program is then back in its place), to 0 otherwise.
!macro HoldProgram aside
    StrCpy $0 0
    ${If} ${FileExists} "$INSTDIR\${EXE}"
        CreateDirectory "${aside}"
        ClearErrors
        Rename "$INSTDIR\${EXE}" "${aside}\${EXE}"
        ${If} ${Errors}
            StrCpy $0 1
        ${Else}
            FileOpen $1 "${aside}\${EXE}" a
            ${If} ${Errors}
                Rename "${aside}\${EXE}" "$INSTDIR\${EXE}"
                StrCpy $0 1
            ${Else}
                FileClose $1
            ${EndIf}
        ${EndIf}
    ${EndIf}
!macroend

!define RUNNING_TEXT "${NAME} 正在运行（$INSTDIR\${EXE}），请先关闭它的所有窗口，也包括其他用户打开的，再点“重试”。"

; --- Installing -------------------------------------------------------------------------------

!macro StageFile folder name source
    SetOutPath "$INSTDIR\${WORK}\new${folder}"
    ClearErrors
    File /nonfatal "${source}"
    ${If} ${Errors}
        StrCpy $Failed "$INSTDIR${folder}\${name}"
        Goto stage_failed
    ${EndIf}
!macroend

; Moves the installed file aside and the new one into its place; the program itself comes last,
; so that it cannot start with a mix of old and new libraries.
!macro SwapFile folder name source
    !if "${folder}${name}" != "${EXE}"
        ${If} ${FileExists} "$INSTDIR${folder}\${name}"
            CreateDirectory "$INSTDIR\${WORK}\old${folder}"
            ClearErrors
            Rename "$INSTDIR${folder}\${name}" "$INSTDIR\${WORK}\old${folder}\${name}"
            ${If} ${Errors}
                StrCpy $Failed "$INSTDIR${folder}\${name}"
                Goto swap_failed
            ${EndIf}
        ${EndIf}
        CreateDirectory "$INSTDIR${folder}"
        ClearErrors
        Rename "$INSTDIR\${WORK}\new${folder}\${name}" "$INSTDIR${folder}\${name}"
        ${If} ${Errors}
            StrCpy $Failed "$INSTDIR${folder}\${name}"
            Goto swap_failed
        ${EndIf}
    !endif
!macroend

; Undoes SwapFile, whatever point it reached: a new file no longer waiting goes, an old one put
; aside comes back.
!macro UnswapFile folder name source
    ${IfNot} ${FileExists} "$INSTDIR\${WORK}\new${folder}\${name}"
        Delete "$INSTDIR${folder}\${name}"
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\${WORK}\old${folder}\${name}"
        Rename "$INSTDIR\${WORK}\old${folder}\${name}" "$INSTDIR${folder}\${name}"
    ${EndIf}
!macroend

!macro RemoveFolder folder
    RMDir "$INSTDIR${folder}"
!macroend

; Removes what this run made before it replaced any file.
Function CleanUp
    SetOutPath "$TEMP"
    RMDir /r "$INSTDIR\${WORK}"
    ${IfNot} ${FileExists} "$INSTDIR\${EXE}"
        !define MivoraFolder "!insertmacro RemoveFolder"
        !include "${FOLDERS}"
        !undef MivoraFolder
        RMDir "$INSTDIR"
        Push $INSTDIR
        Call RemoveCreatedParents
    ${EndIf}
FunctionEnd

; Leaves the install as it was before this run.
Function RollBack
    SetOutPath "$TEMP"
    !define MivoraFile "!insertmacro UnswapFile"
    !include "${FILES}"
    !undef MivoraFile
    Call CleanUp
FunctionEnd

; Removes the empty folders from the parent of the one on the stack up to $CreatedFolder, and adds
; the same to the commands in $R0 for a folder that can only go later.
!macro RemoveCreatedParents un
Function ${un}RemoveCreatedParents
    Pop $0
    StrLen $2 $CreatedFolder
    StrCpy $1 $0 $2
    ${If} $CreatedFolder == ""
    ${OrIf} $1 != $CreatedFolder
        Return
    ${EndIf}
    ${Do}
        ${GetParent} $0 $0
        StrLen $1 $0
        ${If} $1 < $2
            ${Break}
        ${EndIf}
        RMDir $0
        StrCpy $R0 '$R0 & rmdir "$0" 2>nul'
    ${Loop}
FunctionEnd
!macroend
!insertmacro RemoveCreatedParents ""
!insertmacro RemoveCreatedParents "un."

Section "${NAME}" SectionProgram
    SectionIn RO
    !insertmacro UseMode
    ; The folders that this install makes, so that the uninstaller can remove them again.
    ReadRegStr $0 SHCTX "${SETTINGS_KEY}" "InstallDir"
    ${If} $0 == $INSTDIR
        ReadRegStr $CreatedFolder SHCTX "${SETTINGS_KEY}" "CreatedFolder"
    ${EndIf}
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
        StrCpy $0 $INSTDIR
        ${Do}
            StrCpy $CreatedFolder $0
            ${GetParent} $0 $0
        ${LoopUntil} ${FileExists} "$0\*.*"
    ${EndIf}

    ; What an interrupted run may have left.
    RMDir /r "$INSTDIR\${WORK}"
    !define MivoraFile "!insertmacro StageFile"
    !include "${FILES}"
    !undef MivoraFile

    ${Do}
        !insertmacro HoldProgram "$INSTDIR\${WORK}\old"
        ${If} $0 == 0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${RUNNING_TEXT}$\r$\n$\r$\n点“取消”则不安装，\
            已安装的版本保持原样。" /SD IDCANCEL IDRETRY hold_again
        Call CleanUp
        SetErrorLevel 2
        Quit
        hold_again:
    ${Loop}

    !define MivoraFile "!insertmacro SwapFile"
    !include "${FILES}"
    !undef MivoraFile
    ClearErrors
    Rename "$INSTDIR\${WORK}\new\${EXE}" "$INSTDIR\${EXE}"
    ${If} ${Errors}
        StrCpy $Failed "$INSTDIR\${EXE}"
        Goto swap_failed
    ${EndIf}
    SetOutPath "$INSTDIR"
    RMDir /r "$INSTDIR\${WORK}"

    ClearErrors
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    ${If} ${Errors}
        !insertmacro Stop 3 "无法写入 $INSTDIR\${UNINSTALLER}。程序已经安装好，但没有卸载程序：请检查这个文件夹的权限后重新安装。"
    ${EndIf}
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${EXE}"
    WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr SHCTX "${SETTINGS_KEY}" "CreatedFolder" "$CreatedFolder"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; _?= keeps the uninstaller in its own process instead of a copy in %TEMP% that it would
    ; start and leave running: whoever starts it waits for the end and gets the real exit code.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" _?=$INSTDIR'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    Return

    stage_failed:
        Call CleanUp
        !insertmacro Stop 3 "无法写入 $Failed：磁盘可能已满，或者没有这个文件夹的写入权限。没有安装，已安装的版本保持原样。"
    swap_failed:
        Call RollBack
        !insertmacro Stop 3 "无法替换 $Failed：它正被别的程序使用，或者没有写入权限。没有安装，已安装的版本保持原样；\
            请关闭用到它的程序后重新安装。"
SectionEnd

Section "桌面快捷方式" SectionDesktop
    !insertmacro UseMode
    CreateShortcut "$DESKTOP\${NAME}.lnk" "$INSTDIR\${EXE}"
SectionEnd

; Remembers the desktop box for the next install; an unticked box takes away the shortcut that an
; earlier install made.
Section "-Desktop choice"
    !insertmacro UseMode
    ${If} ${SectionIsSelected} ${SectionDesktop}
        WriteRegStr SHCTX "${SETTINGS_KEY}" "Desktop" "1"
    ${Else}
        WriteRegStr SHCTX "${SETTINGS_KEY}" "Desktop" "0"
        Delete "$DESKTOP\${NAME}.lnk"
    ${EndIf}
SectionEnd

; --- Who the program is installed for -------------------------------------------------------

; The folder and the desktop box as the last install in the chosen mode left them.
Function ApplyMode
    !insertmacro UseMode
    ${If} $DirGiven != 1
        ReadRegStr $INSTDIR SHCTX "${SETTINGS_KEY}" "InstallDir"
        ${If} $INSTDIR == ""
            ${If} $AllUsers == 1
                StrCpy $INSTDIR "$PROGRAMFILES64\${ORGANIZATION}"
            ${Else}
                StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${ORGANIZATION}"
            ${EndIf}
        ${EndIf}
    ${EndIf}
    ; A silent install makes the shortcut unless /NODESKTOP says otherwise; the wizard offers the
    ; box as it was left.
    ReadRegStr $0 SHCTX "${SETTINGS_KEY}" "Desktop"
    ${IfNot} ${Silent}
    ${AndIf} $0 == "0"
    ${OrIf} $NoDesktop == 1
        !insertmacro UnselectSection ${SectionDesktop}
    ${Else}
        !insertmacro SelectSection ${SectionDesktop}
    ${EndIf}
FunctionEnd

Function .onInit
    StrCpy $DirGiven 0
    ${If} $INSTDIR != ""
        StrCpy $DirGiven 1
    ${EndIf}
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/NODESKTOP" $R1
    ${IfNot} ${Errors}
        StrCpy $NoDesktop 1
    ${EndIf}
    !insertmacro CheckAdmin
    StrCpy $AllUsers 0
    ClearErrors
    ${GetOptions} $R0 "/ALLUSERS" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsersGiven 1
        ${If} $IsAdmin != 1
            !insertmacro Stop 4 "为所有用户安装需要管理员权限：请右键点击安装程序，选“以管理员身份运行”，或在管理员的命令提示符里运行它。"
        ${EndIf}
        StrCpy $AllUsers 1
    ${ElseIf} $IsAdmin == 1
        ; An administrator who installed for everyone finds that choice again.
        ReadRegStr $0 HKLM "${SETTINGS_KEY}" "InstallDir"
        ReadRegStr $1 HKCU "${SETTINGS_KEY}" "InstallDir"
        ${If} $0 != ""
        ${AndIf} $1 == ""
        ${AndIfNot} ${Silent}
            StrCpy $AllUsers 1
        ${EndIf}
    ${EndIf}
    Call ApplyMode
FunctionEnd

; Shown to administrators only: anyone else can install for themselves alone.
Function ModePage
    ${If} $IsAdmin != 1
    ${OrIf} $AllUsersGiven == 1
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "为谁安装" "选择只为自己安装，还是为这台电脑上的每个帐户安装。"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateRadioButton} 0 0 100% 24u "只为我安装：装到我自己的文件夹，只在我的开始菜单里出现。"
    Pop $ModeUser
    ${NSD_CreateRadioButton} 0 32u 100% 24u "为这台电脑的所有用户安装（例如机房）：装到 Program Files，\
        每个帐户的开始菜单里都有它。"
    Pop $ModeAll
    ${NSD_CreateLabel} 12u 60u -12u 40u "每个学生保存的题目和 PDF 仍在他自己的“文档”文件夹里，设置也各自保存。"
    Pop $0
    ${If} $AllUsers == 1
        ${NSD_Check} $ModeAll
    ${Else}
        ${NSD_Check} $ModeUser
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ModePageLeave
    ${NSD_GetState} $ModeAll $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $AllUsers 1
    ${Else}
        StrCpy $AllUsers 0
    ${EndIf}
    Call ApplyMode
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "程序本身（必需）。"
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "在桌面上放一个 ${NAME} 的快捷方式。"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; --- Uninstalling -----------------------------------------------------------------------------

Function un.onInit
    ; An install for every account has its entry under HKLM, and only an administrator may
    ; remove it.
    StrCpy $AllUsers 0
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        !insertmacro CheckAdmin
        ${If} $IsAdmin != 1
            !insertmacro Stop 4 "${NAME} 是为这台电脑的所有用户安装的，卸载需要管理员权限：请以管理员身份运行 $INSTDIR\${UNINSTALLER}。"
        ${EndIf}
        StrCpy $AllUsers 1
    ${EndIf}
    !insertmacro UseMode
    ReadRegStr $CreatedFolder SHCTX "${SETTINGS_KEY}" "CreatedFolder"
FunctionEnd

; Whether the file went is checked by looking: Wine reports success for a deletion that the file
; system then refuses.
!macro UnFile folder name source
    Delete "$INSTDIR${folder}\${name}"
    ${If} ${FileExists} "$INSTDIR${folder}\${name}"
    ${AndIf} $Failed == ""
        StrCpy $Failed "$INSTDIR${folder}\${name}"
    ${EndIf}
!macroend

; Removes what the installer put there and nothing else: the saved sheets, the PDFs and the
; program's settings live elsewhere, and a folder is removed only when it is left empty.
Section "Uninstall"
    !insertmacro UseMode
    ${Do}
        !insertmacro HoldProgram "$INSTDIR\${WORK}"
        ${If} $0 == 0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${RUNNING_TEXT}$\r$\n$\r$\n点“取消”则不卸载。" \
            /SD IDCANCEL IDRETRY hold_again
        RMDir "$INSTDIR\${WORK}"
        SetErrorLevel 2
        Quit
        hold_again:
    ${Loop}

    StrCpy $Failed ""
    SetOutPath "$TEMP"
    !define MivoraFile "!insertmacro UnFile"
    !include "${FILES}"
    !undef MivoraFile
    !insertmacro UnFile "\${WORK}" "${EXE}" ""
    RMDir "$INSTDIR\${WORK}"
    ${If} $Failed != ""
        ; The uninstaller and its entry stay, so that the uninstall can be run again.
        !insertmacro Stop 3 "没有卸载完：无法删除 $Failed，它正被别的程序使用，或者没有删除权限。\
            请关闭用到它的程序后再卸载一次。"
    ${EndIf}
    !define MivoraFolder "!insertmacro RemoveFolder"
    !include "${FOLDERS}"
    !undef MivoraFolder
    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$DESKTOP\${NAME}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    DeleteRegKey SHCTX "${SETTINGS_KEY}"
    DeleteRegKey /ifempty SHCTX "Software\${ORGANIZATION}"

    ; A running program cannot be deleted, but Windows lets it be moved on the same drive: the
    ; uninstaller leaves the install folder by moving into its own temporary folder, which a hidden
    ; command prompt removes once the uninstaller has ended ($R0: what goes then, $R1: what shows
    ; it gone). Where it cannot move (to another drive; Wine never lets a running program move),
    ; the uninstaller and the emptied folders go then. Started as NSIS's copy in %TEMP%\~nsu*.tmp
    ; (without _?=), that copy's folder goes.
    InitPluginsDir
    StrCpy $R0 ""
    StrCpy $R1 ""
    ${If} $EXEPATH == "$INSTDIR\${UNINSTALLER}"
        ClearErrors
        Rename "$EXEPATH" "$PLUGINSDIR\${UNINSTALLER}"
        ${If} ${Errors}
            StrCpy $R0 'del /f /q "$EXEPATH" 2>nul & rmdir "$INSTDIR" 2>nul'
            StrCpy $R1 "$EXEPATH"
        ${Else}
            StrCpy $R0 'rmdir /s /q "$PLUGINSDIR" 2>nul'
            StrCpy $R1 "$PLUGINSDIR"
        ${EndIf}
    ${Else}
        ; NSIS's copy may start before the uninstaller that started it has quite ended.
        ${For} $1 1 50
            Delete "$INSTDIR\${UNINSTALLER}"
            ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER}"
                ${Break}
            ${EndIf}
            Sleep 100
        ${Next}
        ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
            !insertmacro Stop 3 "没有卸载完：无法删除 $INSTDIR\${UNINSTALLER}。请再卸载一次。"
        ${EndIf}
        ${GetFileName} "$EXEDIR" $0
        StrCpy $0 $0 4
        ${If} $0 == "~nsu"
            StrCpy $R0 'rmdir /s /q "$EXEDIR" 2>nul'
            StrCpy $R1 "$EXEDIR"
        ${EndIf}
    ${EndIf}
    RMDir "$INSTDIR"
    Push "$INSTDIR"
    Call un.RemoveCreatedParents
    ${If} $R1 != ""
        ExecShell "" "$SYSDIR\cmd.exe" '/d /q /c for /l %i in (1,1,120) do @(ping -n 2 127.0.0.1 >nul & $R0 & if not exist "$R1" exit)' SW_HIDE
    ${EndIf}
SectionEnd
