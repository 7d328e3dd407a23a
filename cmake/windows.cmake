# The Windows release: a portable zip and an installer, made by
#   cpack -G "ZIP;NSIS"   (in a build configured with cmake/mingw-w64.cmake)
# scripts/windows.sh does all of it. Everything goes into one folder: the two
# programs, the Qt and MinGW libraries they load, the platform and style
# plugins, Qt's Chinese texts, the licences and the program's source.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The program's copyright line, as its Debian copyright file gives it: in the
# programs' and the installer's version information and in the notice.
file(STRINGS ${PROJECT_SOURCE_DIR}/resources/debian/copyright copyright_line REGEX "^Copyright: " LIMIT_COUNT 1
    ENCODING UTF-8)
string(REGEX REPLACE "^Copyright: *" "Copyright © " ROADWORKS_COPYRIGHT "${copyright_line}")

# The icons of the program and of its job files, at the sizes Windows asks
# for, drawn by resources/tools/draw_images.cpp.
set(ROADWORKS_RC_ICON ${PROJECT_BINARY_DIR}/windows/roadworks.ico)
set(ROADWORKS_JOB_ICON ${PROJECT_BINARY_DIR}/windows/job.ico)
foreach(icon roadworks job)
    set(images)
    foreach(size 16 24 32 48 256)
        list(APPEND images ${PROJECT_SOURCE_DIR}/resources/windows/${icon}-${size}.png)
    endforeach()
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/windows/${icon}.ico
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/png-to-ico.py ${PROJECT_BINARY_DIR}/windows/${icon}.ico ${images}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/png-to-ico.py ${images}
        VERBATIM)
endforeach()
add_custom_target(roadworks_icon ALL DEPENDS ${ROADWORKS_RC_ICON} ${ROADWORKS_JOB_ICON})

# Each program carries the icon, its manifest (the UTF-8 code page, the
# versions of Windows it knows) and its version information as resources.
function(roadworks_windows_resource target description)
    set(ROADWORKS_RC_NAME ${target})
    set(ROADWORKS_RC_FILE ${target}.exe)
    set(ROADWORKS_RC_DESCRIPTION ${description})
    set(ROADWORKS_RC_MANIFEST ${PROJECT_BINARY_DIR}/windows/${target}.exe.manifest)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows.manifest.in ${ROADWORKS_RC_MANIFEST} @ONLY)
    set(rc ${PROJECT_BINARY_DIR}/windows/${target}.rc)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${ROADWORKS_RC_MANIFEST})
    add_dependencies(${target} roadworks_icon)
endfunction()
roadworks_windows_resource(roadworks "工程量计算")
roadworks_windows_resource(roadcalc "工程量计算（命令行）")

# The MinGW runtime, where the cross compiler keeps it.
set(runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
        message(FATAL_ERROR "${dll} not found beside ${CMAKE_CXX_COMPILER}")
    endif()
    list(APPEND runtime_dlls ${path})
endforeach()
# Their copyright holders and licences (the GCC Runtime Library Exception of
# libstdc++ and libgcc, the Expat licence of libwinpthread): the copyright
# file of the Debian package that holds each.
set(runtime_packages)
foreach(dll IN LISTS runtime_dlls)
    file(REAL_PATH ${dll} real)
    execute_process(COMMAND dpkg-query -S ${real} OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    list(APPEND runtime_packages ${package})
endforeach()
list(REMOVE_DUPLICATES runtime_packages)
foreach(package IN LISTS runtime_packages)
    install(FILES /usr/share/doc/${package}/copyright DESTINATION licenses/mingw RENAME ${package}-copyright.txt)
endforeach()

# Named one by one: CMake's search of runtime dependencies misses DLLs whose
# names differ only in case on a case-sensitive disk.
set(qt_modules Core Gui Widgets)
if(TARGET Qt6::PrintSupport)
    list(APPEND qt_modules PrintSupport)
endif()
set(qt_dlls)
foreach(module IN LISTS qt_modules)
    list(APPEND qt_dlls $<TARGET_FILE:Qt6::${module}>)
endforeach()
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_prefix ${qt_core_dll}/../.. ABSOLUTE)

install(TARGETS roadworks roadcalc RUNTIME DESTINATION .)
install(FILES ${qt_dlls} ${runtime_dlls} DESTINATION .)
install(FILES ${qt_prefix}/plugins/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${qt_prefix}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
set(ROADWORKS_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Qt's translations (qt6-translations-l10n)")
install(FILES ${ROADWORKS_QT_TRANSLATIONS}/qtbase_zh_CN.qm DESTINATION translations)
# The programs of the build (Qt puts them all in its top folder) find it there
# as the installed ones do, beside them.
configure_file(${ROADWORKS_QT_TRANSLATIONS}/qtbase_zh_CN.qm ${PROJECT_BINARY_DIR}/translations/qtbase_zh_CN.qm COPYONLY)
# Qt's licences; instead of the attributions qt.sh keeps, the notices made
# from them; libjpeg's texts are left out, its plugin is not shipped.
install(DIRECTORY ${qt_prefix}/licenses/ DESTINATION licenses/qt
    PATTERN attributions EXCLUDE PATTERN "libjpeg-*" EXCLUDE)
set(qt_notices ${PROJECT_BINARY_DIR}/windows/THIRD-PARTY-NOTICES.txt)
file(GLOB_RECURSE qt_attributions ${qt_prefix}/licenses/attributions/*)
if(NOT qt_attributions)
    message(FATAL_ERROR "${qt_prefix}/licenses/attributions is missing: run scripts/windows/qt.sh")
endif()
add_custom_command(OUTPUT ${qt_notices}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/qt-notices.py ${qt_prefix}/licenses/attributions ${qt_notices}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/qt-notices.py ${qt_attributions}
    VERBATIM)
add_custom_target(qt_notices ALL DEPENDS ${qt_notices})
install(FILES ${qt_notices} DESTINATION licenses/qt)

# The notice: what the program is and its licence, in Chinese (a paragraph
# to a line, which the licence page and Notepad wrap), then each
# library with its licence and where the source of each is, the versions as
# the builds were made: Qt's and libxlsxwriter's as their scripts wrote them
# down, the MinGW runtime's as dpkg has them. It is the installer's licence
# page too, which NSIS reads as UTF-8 for its byte-order mark, the
# template's first bytes (and with Windows' line ends).
file(STRINGS ${qt_prefix}/licenses/debian-source-version ROADWORKS_QT_SOURCE)
string(REGEX REPLACE "^([0-9.]+).*" "\\1" ROADWORKS_QT_VERSION "${ROADWORKS_QT_SOURCE}")
if(ROADWORKS_XLSXWRITER AND EXISTS ${ROADWORKS_XLSXWRITER}/licenses/debian-source-version)
    file(STRINGS ${ROADWORKS_XLSXWRITER}/licenses/debian-source-version ROADWORKS_XLSXWRITER_SOURCE)
else()
    message(FATAL_ERROR "no debian-source-version in ROADWORKS_XLSXWRITER: run scripts/windows/xlsxwriter.sh")
endif()
string(REPLACE "+" "%2B" ROADWORKS_QT_SOURCE_URL "${ROADWORKS_QT_SOURCE}")
string(REPLACE "+" "%2B" ROADWORKS_XLSXWRITER_SOURCE_URL "${ROADWORKS_XLSXWRITER_SOURCE}")
set(ROADWORKS_RUNTIME_SOURCES)
foreach(package IN LISTS runtime_packages)
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" ${package}
        OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE " " "=" fetch "${source}")
    string(APPEND ROADWORKS_RUNTIME_SOURCES "      Debian's source package ${source} (of ${package}): apt-get source ${fetch}\n")
endforeach()
string(STRIP "${ROADWORKS_RUNTIME_SOURCES}" ROADWORKS_RUNTIME_SOURCES)
set(ROADWORKS_RUNTIME_SOURCES "      ${ROADWORKS_RUNTIME_SOURCES}")
set(ROADWORKS_NOTICE ${PROJECT_BINARY_DIR}/windows/SOURCE-OFFER.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-notice.txt.in ${ROADWORKS_NOTICE} @ONLY NEWLINE_STYLE CRLF)
install(FILES ${ROADWORKS_NOTICE} DESTINATION licenses)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# The program's own source beside it: the commit it was built from
# (git archive), or the files of the source tree where it is no checkout.
set(source_zip ${PROJECT_BINARY_DIR}/windows/roadworks-source.zip)
add_custom_target(roadworks_source ALL
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/source-zip.sh ${PROJECT_SOURCE_DIR} ${source_zip} roadworks-${PROJECT_VERSION}
    BYPRODUCTS ${source_zip}
    VERBATIM)
install(FILES ${source_zip} ${ROADWORKS_JOB_ICON} DESTINATION .)
# The libraries are installed as files, not targets: --strip passes them by.
install(CODE "
    file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \${dlls} COMMAND_ERROR_IS_FATAL ANY)
")

# CMake's own NSIS template, made to write a Unicode installer (without it the
# installer shows 工程量计算 in the ANSI code page, garbled), and an uninstaller
# that also removes the vendor's registry key, Software\工程量计算 maintainers,
# that the installer makes around the key of its folder and Start-menu folder.
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_template)
function(roadworks_nsis_edit old new)
    string(FIND "${nsis_template}" "${old}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "CMake's NSIS template has no '${old}'")
    endif()
    string(REPLACE "${old}" "${new}" edited "${nsis_template}")
    set(nsis_template "${edited}" PARENT_SCOPE)
endfunction()
# Replaces what lies between two texts of the template, the first kept, the
# second too.
function(roadworks_nsis_between first last new)
    string(FIND "${nsis_template}" "${first}" from)
    string(SUBSTRING "${nsis_template}" ${from} -1 rest)
    string(FIND "${rest}" "${last}" length)
    if(from EQUAL -1 OR length EQUAL -1)
        message(FATAL_ERROR "CMake's NSIS template has no '${first}' ... '${last}'")
    endif()
    string(LENGTH "${first}" kept)
    math(EXPR after "${from} + ${kept}")
    math(EXPR tail_at "${from} + ${length}")
    string(SUBSTRING "${nsis_template}" 0 ${after} head)
    string(SUBSTRING "${nsis_template}" ${tail_at} -1 tail)
    set(nsis_template "${head}${new}${tail}" PARENT_SCOPE)
endfunction()
# The template's own StrStr, renamed: MultiUser, below, brings StrFunc's.
string(REPLACE "StrStr" "CPackStrStr" nsis_template "${nsis_template}")
# The installer's version information, in Simplified Chinese (2052) as the
# programs' is.
string(CONCAT version_info
    "VIProductVersion \"${PROJECT_VERSION}.0\"\n"
    "VIFileVersion \"${PROJECT_VERSION}.0\"\n"
    "VIAddVersionKey /LANG=2052 \"ProductName\" \"工程量计算\"\n"
    "VIAddVersionKey /LANG=2052 \"ProductVersion\" \"${PROJECT_VERSION}\"\n"
    "VIAddVersionKey /LANG=2052 \"FileVersion\" \"${PROJECT_VERSION}\"\n"
    "VIAddVersionKey /LANG=2052 \"FileDescription\" \"工程量计算 安装程序\"\n"
    "VIAddVersionKey /LANG=2052 \"CompanyName\" \"工程量计算 maintainers\"\n"
    "VIAddVersionKey /LANG=2052 \"LegalCopyright\" \"${ROADWORKS_COPYRIGHT}\"\n")
roadworks_nsis_edit("; CPack install script" "Unicode True\n!include \"FileFunc.nsh\"\n${version_info}; CPack install script")
# Its pages in Simplified Chinese only, the licence page among them.
roadworks_nsis_between("  !insertmacro MUI_UNPAGE_INSTFILES\n" "  !insertmacro MUI_LANGUAGE \"Welsh\"\n"
    "\n  !insertmacro MUI_LANGUAGE \"SimpChinese\"\n")
roadworks_nsis_edit("  !insertmacro MUI_LANGUAGE \"Welsh\"\n" "")
# For every user (Program Files, HKLM) where the user may, or for the user
# alone (%LOCALAPPDATA%\Programs, HKCU) where not, or when asked to with
# /CurrentUser (/AllUsers asks for the former): NSIS's MultiUser, in place of
# the template's own choice, which always wants the administrator. A folder
# given with /D stays. The uninstaller knows which it was from the key of
# the list of apps, in HKLM or HKCU, and, where both are, from the folder the
# user's key names.
roadworks_nsis_edit([=[  ;Require administrator access
  RequestExecutionLevel admin
]=] [=[  !define MULTIUSER_EXECUTIONLEVEL Highest
  !define MULTIUSER_INSTALLMODE_COMMANDLINE
  !define MULTIUSER_MUI
  !define MULTIUSER_USE_PROGRAMFILES64
  !define MULTIUSER_INSTALLMODE_INSTDIR "@CPACK_PACKAGE_INSTALL_DIRECTORY@"
  !define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"
  !define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "UninstallString"
  !include "MultiUser.nsh"
]=])
roadworks_nsis_edit("  !insertmacro MUI_PAGE_DIRECTORY\n" "  !insertmacro MULTIUSER_PAGE_INSTALLMODE\n  !insertmacro MUI_PAGE_DIRECTORY\n")
roadworks_nsis_between([=[Function un.onInit
]=] "FunctionEnd" [=[  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
  ; Installed both ways, the uninstaller of the user's own is the one whose
  ; folder the user's key names.
  ReadRegStr $0 HKCU "Software\@CPACK_PACKAGE_VENDOR@\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@" ""
  StrCmp $0 $INSTDIR 0 +2
    Call un.MultiUser.InstallMode.CurrentUser
]=])
roadworks_nsis_between([=[    StrCpy $IS_DEFAULT_INSTALLDIR 1
]=] [=[  StrCmp "@CPACK_NSIS_MODIFY_PATH@" "ON" 0 noOptionsPage]=] [=[
  SetRegView 64
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  StrCmp "$IS_DEFAULT_INSTALLDIR" "1" +2
    StrCpy $INSTDIR $0

]=])
# A 64-bit program's keys in the 64-bit view of the registry: the installer
# is a 32-bit program, whose view is WOW6432Node otherwise. The uninstaller
# reads its keys first thing, so it turns to that view first thing too.
roadworks_nsis_edit("Section \"Uninstall\"\n" "Section \"Uninstall\"\n  SetRegView 64\n")
set(vendor_key "DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@")
roadworks_nsis_edit("${vendor_key}\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"\n\n"
    "${vendor_key}\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"\n  ${vendor_key}\"\n\n")
file(WRITE ${PROJECT_BINARY_DIR}/windows/cpack/NSIS.template.in "${nsis_template}")

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_MODULE_PATH ${PROJECT_BINARY_DIR}/windows/cpack)
set(CPACK_PACKAGE_NAME roadworks)
set(CPACK_PACKAGE_VENDOR "工程量计算 maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "工程量计算")
set(CPACK_PACKAGE_FILE_NAME roadworks-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "工程量计算")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY roadworks)
set(CPACK_PACKAGE_EXECUTABLES roadworks "工程量计算")
# The Start-menu entry starts the program in the folder itself (CPack's
# default is its bin folder, which this layout has not).
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_RESOURCE_FILE_LICENSE ${ROADWORKS_NOTICE})
set(CPACK_STRIP_FILES ON)
# Also the name of its Start-menu folder.
set(CPACK_NSIS_PACKAGE_NAME "工程量计算")
set(CPACK_NSIS_DISPLAY_NAME "工程量计算")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${ROADWORKS_RC_ICON})
set(CPACK_NSIS_MUI_UNIICON ${ROADWORKS_RC_ICON})
set(CPACK_NSIS_MUI_HEADERIMAGE ${PROJECT_SOURCE_DIR}/resources/windows/header.bmp)
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${PROJECT_SOURCE_DIR}/resources/windows/welcome.bmp)
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${PROJECT_SOURCE_DIR}/resources/windows/welcome.bmp)
set(CPACK_NSIS_INSTALLED_ICON_NAME roadworks.exe)
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "SetRegView 64")
# The installed size in Windows' list of apps, and a double-click on a job
# file (.rwjob) opens it in the program, as `roadworks FILE.rwjob` does; the
# uninstaller takes the type away again.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  \${GetSize} '$INSTDIR' '/S=0K' $0 $1 $2
  WriteRegDWORD SHCTX 'Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}' 'EstimatedSize' $0
  WriteRegStr SHCTX 'Software\\Classes\\.rwjob' '' 'roadworks.job'
  WriteRegStr SHCTX 'Software\\Classes\\.rwjob' 'Content Type' 'application/x-roadworks-job'
  WriteRegStr SHCTX 'Software\\Classes\\roadworks.job' '' '工程量计算 工程'
  WriteRegStr SHCTX 'Software\\Classes\\roadworks.job\\DefaultIcon' '' '$INSTDIR\\job.ico'
  WriteRegStr SHCTX 'Software\\Classes\\roadworks.job\\shell\\open\\command' '' '$\\\"$INSTDIR\\roadworks.exe$\\\" $\\\"%1$\\\"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX 'Software\\Classes\\.rwjob'
  DeleteRegKey SHCTX 'Software\\Classes\\roadworks.job'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows-cpack.cmake)
include(CPack)
