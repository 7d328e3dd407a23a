# Installation and the Debian package.
#
#   cmake --install BUILD [--prefix /usr/local]
#   cd BUILD && cpack -G DEB
#
# put the two programs, the desktop entry, the AppStream metainfo, the icons
# and the manual pages where a Linux desktop and man look for them.

include(GNUInstallDirs)

# The program's reverse-DNS id (app/CMakeLists.txt) names the desktop entry,
# the metainfo and the icon, so that a dock, a task bar or a software centre
# matches the running window to its entry.
get_target_property(ROADWORKS_APP_ID roadworks APP_ID)

# Qt's standard set-up gives programs a library path next to themselves, for
# libraries shipped alongside; ours use the system's only, and a Debian
# package must not carry such a path.
set_target_properties(roadworks roadcalc PROPERTIES INSTALL_RPATH "")
# Windows has its own packages and its own layout: cmake/windows.cmake.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
    return()
endif()
# Debian's hardening: the relocated global offset table made read-only at start.
target_link_options(roadworks PRIVATE LINKER:-z,relro,-z,now)
target_link_options(roadcalc PRIVATE LINKER:-z,relro,-z,now)
install(TARGETS roadworks roadcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/resources/${ROADWORKS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${ROADWORKS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The job file's type, so that a double-click on a .rwjob opens it here.
install(FILES ${PROJECT_SOURCE_DIR}/resources/${ROADWORKS_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${ROADWORKS_APP_ID}.xml)

# The main window's icon in the hicolor theme: the drawing itself, and the
# 32 and 64 pixel renderings for desktops that prefer a bitmap of their size.
set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/roadworks.svg
        DESTINATION ${hicolor}/scalable/apps RENAME ${ROADWORKS_APP_ID}.svg)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/main.png
        DESTINATION ${hicolor}/32x32/apps RENAME ${ROADWORKS_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/main@2x.png
        DESTINATION ${hicolor}/64x64/apps RENAME ${ROADWORKS_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/main@2x.png
        DESTINATION ${hicolor}/32x32@2/apps RENAME ${ROADWORKS_APP_ID}.png)

# Manual pages and the Debian changelog are installed compressed, as man and
# Debian policy expect; -n keeps the time stamp out, so builds are repeatable.
find_program(ROADWORKS_GZIP gzip REQUIRED)
set(compressed_docs)
foreach(source IN ITEMS resources/man/roadcalc.1 resources/man/roadworks.1 resources/debian/changelog)
    get_filename_component(name ${source} NAME)
    set(output ${PROJECT_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/compressed
        COMMAND ${ROADWORKS_GZIP} -9nc ${PROJECT_SOURCE_DIR}/${source} > ${output}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        VERBATIM)
    list(APPEND compressed_docs ${output})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
# A build of the program alone (the start command's) can be installed too.
add_dependencies(roadworks compressed_docs)
install(FILES ${PROJECT_BINARY_DIR}/compressed/roadcalc.1.gz ${PROJECT_BINARY_DIR}/compressed/roadworks.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/compressed/changelog.gz ${PROJECT_SOURCE_DIR}/resources/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---------------------------------------------------------------- cpack -G DEB

set(ROADWORKS_PACKAGE_MAINTAINER "工程量计算 maintainers <maintainers@roadworks.example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME roadworks)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ROADWORKS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "road works quantity calculator, in Simplified Chinese")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ROADWORKS_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries; the fonts are loaded by name at run time,
# and the windows' captions need these two faces to show as designed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming, fonts-arphic-ukai, qt6-translations-l10n")
# Without it Qt still runs on a Wayland desktop, through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Below the summary; CPack indents it as dpkg wants it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A desktop calculator for the people who estimate municipal road works: the
areas of the pavement layers, the lengths of kerbs, flat and edge flat
stones, the sidewalk paving, road-marking areas and hot-melt paint, and the
silt removal and backfill where a road crosses a ditch or pond. The
dimensions are typed into labelled fields; the quantities appear in the
result fields. Three windows hold reference tables of pipe slopes, manhole
spacing and duct arrangements.

The package also has roadcalc, the same calculations on the command line,
one at a time or one per row of a CSV file.")

include(CPack)
