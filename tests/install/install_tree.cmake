# Installs the build into a tree of its own, as a package would under /usr,
# and checks that a desktop finds everything where it looks, under the one
# application id that the program was built with:
#   cmake -DBUILD=dir -DTREE=dir -DAPP_ID=id -P install_tree.cmake

set(failures 0)
macro(fail)
    string(JOIN "" message ${ARGN})
    message(SEND_ERROR "${message}")
    math(EXPR failures "${failures} + 1")
endmacro()

if(NOT APP_ID MATCHES "^[a-z][a-z0-9]*(\\.[A-Za-z][A-Za-z0-9_]*)+$")
    message(FATAL_ERROR "the program's application id '${APP_ID}' is not a reverse-DNS name")
endif()

file(REMOVE_RECURSE ${TREE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${TREE} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

# Exactly these files: a test program, a library or a header in the tree
# would end up in the package.
set(expected
    usr/bin/roadcalc
    usr/bin/roadworks
    usr/share/applications/${APP_ID}.desktop
    usr/share/doc/roadworks/changelog.gz
    usr/share/doc/roadworks/copyright
    usr/share/icons/hicolor/32x32/apps/${APP_ID}.png
    usr/share/icons/hicolor/32x32@2/apps/${APP_ID}.png
    usr/share/icons/hicolor/64x64/apps/${APP_ID}.png
    usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
    usr/share/man/man1/roadcalc.1.gz
    usr/share/man/man1/roadworks.1.gz
    usr/share/metainfo/${APP_ID}.metainfo.xml
    usr/share/mime/packages/${APP_ID}.xml
)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${TREE} ${TREE}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    fail("installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

foreach(program roadworks roadcalc)
    file(READ ${TREE}/usr/bin/${program} head LIMIT 4 HEX)
    if(NOT head STREQUAL "7f454c46")
        fail("usr/bin/${program} is not a program")
    endif()
endforeach()

# Each bitmap icon has the size its folder says: the width and height of a
# PNG are the two big-endian words after its signature and header length.
foreach(entry "32x32:32" "64x64:64" "32x32@2:64")
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 folder)
    list(GET entry 1 size)
    file(READ ${TREE}/usr/share/icons/hicolor/${folder}/apps/${APP_ID}.png header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING ${header} 0 8 w)
    string(SUBSTRING ${header} 8 8 h)
    math(EXPR width "0x${w}")
    math(EXPR height "0x${h}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
        fail("the ${folder} icon is ${width}x${height}")
    endif()
endforeach()
file(READ ${TREE}/usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg svg)
if(NOT svg MATCHES "<svg[ \n]")
    fail("the scalable icon is not an SVG drawing")
endif()

# The desktop entry starts an installed program and shows the installed icon.
file(STRINGS ${TREE}/usr/share/applications/${APP_ID}.desktop entry ENCODING UTF-8)
foreach(key Exec Icon Name)
    set(${key} "")
    foreach(line IN LISTS entry)
        if(line MATCHES "^${key}=(.*)$")
            set(${key} "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endforeach()
string(REGEX REPLACE " .*" "" program "${Exec}")
if(NOT EXISTS ${TREE}/usr/bin/${program})
    fail("the desktop entry starts '${program}', which is not installed")
endif()
if(NOT Icon STREQUAL APP_ID)
    fail("the desktop entry's icon is '${Icon}', not ${APP_ID}")
endif()
if(NOT Name STREQUAL "工程量计算")
    fail("the desktop entry's name is '${Name}'")
endif()

# The metainfo describes that entry and names both programs.
file(READ ${TREE}/usr/share/metainfo/${APP_ID}.metainfo.xml metainfo)
foreach(wanted "<id>${APP_ID}</id>" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
        "<binary>roadworks</binary>" "<binary>roadcalc</binary>")
    string(FIND "${metainfo}" "${wanted}" at)
    if(at EQUAL -1)
        fail("the metainfo lacks ${wanted}")
    endif()
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} checks of the installed tree failed")
endif()
message(STATUS "installed tree in ${TREE}: ${APP_ID}, as expected")
