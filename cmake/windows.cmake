# The Windows release: a portable zip and an installer, made by
#   cpack -G "ZIP;NSIS"   (in a build configured with cmake/mingw-w64.cmake)
# scripts/windows.sh does all of it. Everything goes into one folder: the two
# programs, the Qt and MinGW libraries they load, the platform and style
# plugins, Qt's Chinese texts and the licences.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The program's icon, from its own 32 and 64 pixel renderings.
set(ROADWORKS_RC_ICON ${PROJECT_BINARY_DIR}/windows/roadworks.ico)
add_custom_command(OUTPUT ${ROADWORKS_RC_ICON}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/png-to-ico.py ${ROADWORKS_RC_ICON}
        ${PROJECT_SOURCE_DIR}/resources/icons/main.png ${PROJECT_SOURCE_DIR}/resources/icons/main@2x.png
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/png-to-ico.py
        ${PROJECT_SOURCE_DIR}/resources/icons/main.png ${PROJECT_SOURCE_DIR}/resources/icons/main@2x.png
    VERBATIM)
add_custom_target(roadworks_icon DEPENDS ${ROADWORKS_RC_ICON})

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
install(DIRECTORY ${qt_prefix}/licenses/ DESTINATION licenses/qt)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/windows-source-offer.txt DESTINATION licenses RENAME SOURCE-OFFER.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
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
roadworks_nsis_edit("; CPack install script" "Unicode True\n!include \"FileFunc.nsh\"\n; CPack install script")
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
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_LIST_DIR}/windows-source-offer.txt)
set(CPACK_STRIP_FILES ON)
# Also the name of its Start-menu folder.
set(CPACK_NSIS_PACKAGE_NAME "工程量计算")
set(CPACK_NSIS_DISPLAY_NAME "工程量计算")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${ROADWORKS_RC_ICON})
set(CPACK_NSIS_MUI_UNIICON ${ROADWORKS_RC_ICON})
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
  WriteRegStr SHCTX 'Software\\Classes\\roadworks.job\\DefaultIcon' '' '$INSTDIR\\roadworks.exe,0'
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
