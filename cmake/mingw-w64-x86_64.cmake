# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread and std::mutex need). The libraries built by scripts/windows-deps.sh live in a
# prefix outside the clone; pass it as RVX51_WINDOWS_DEPS (make windows does).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RVX51_MINGW_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${RVX51_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RVX51_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${RVX51_MINGW_HOST}-windres)
set(CMAKE_AR ${RVX51_MINGW_HOST}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${RVX51_MINGW_HOST}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${RVX51_MINGW_HOST} ${RVX51_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs import only what Windows ships: the C++ runtime, libgcc and winpthread go in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Tests run under Wine from the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
