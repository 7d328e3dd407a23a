# Cross-compiling for Windows x86-64 on Debian, with the MinGW-w64 compilers of
# the posix threading model (std::thread and std::mutex need it):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_PREFIX_PATH=QT ...
# scripts/windows.sh uses it for Qt itself and for the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ROADWORKS_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ROADWORKS_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROADWORKS_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ROADWORKS_MINGW}-windres)
set(CMAKE_STRIP ${ROADWORKS_MINGW}-strip CACHE FILEPATH "")

# Libraries and headers come from the cross tree and the cross-built Qt; tools
# (moc, rcc, uic) are Debian's own, run on this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ROADWORKS_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
