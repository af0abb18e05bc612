# The libraries of the Windows build: the static ones scripts/windows-deps.sh made in the
# prefix RVX51_WINDOWS_DEPS, and Debian's own headers where they are all there is.
if(NOT RVX51_WINDOWS_DEPS OR NOT EXISTS "${RVX51_WINDOWS_DEPS}/.complete")
  message(FATAL_ERROR "RVX51_WINDOWS_DEPS must name the prefix scripts/windows-deps.sh printed")
endif()
set(deps "${RVX51_WINDOWS_DEPS}")

# wx-config of the static wxMSW build gives its flags and, after its own libraries, the
# Windows system libraries they need.
set(wxWidgets_CONFIG_EXECUTABLE "${deps}/bin/wx-config")
rvx51_wx_target(rvx51::wx_base base xml)
rvx51_wx_target(rvx51::wx_gui core base xml)

add_library(rvx51::expat INTERFACE IMPORTED GLOBAL)
target_include_directories(rvx51::expat SYSTEM INTERFACE "${deps}/include")
target_compile_definitions(rvx51::expat INTERFACE XML_STATIC)
target_link_libraries(rvx51::expat INTERFACE "${deps}/lib/libexpat.a")

# Boards through Windows' own HID library and setup interface (hid.dll, setupapi.dll).
add_library(rvx51::hid INTERFACE IMPORTED GLOBAL)
target_link_libraries(rvx51::hid INTERFACE hid setupapi)

# GTK is the Linux window's; the Windows window has none.
add_library(rvx51::gtk INTERFACE IMPORTED GLOBAL)

# CLI11 is header-only: Debian's headers serve, seen through a folder of their own so that no
# other header of the build machine's /usr/include is.
set(cli11_view "${CMAKE_BINARY_DIR}/cli11-include")
file(MAKE_DIRECTORY "${cli11_view}")
file(CREATE_LINK /usr/include/CLI "${cli11_view}/CLI" SYMBOLIC)
add_library(rvx51::cli11 INTERFACE IMPORTED GLOBAL)
target_include_directories(rvx51::cli11 SYSTEM INTERFACE "${cli11_view}")

if(RVX51_TESTS)
  find_package(GTest CONFIG REQUIRED PATHS "${deps}" NO_DEFAULT_PATH)
endif()

# windows.h without its min and max macros; gmtime_r and localtime_r as on Linux.
add_compile_definitions(NOMINMAX _POSIX_THREAD_SAFE_FUNCTIONS)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})  # the tests find rvx51-cli.exe beside them

# The key tables name physical key positions by Linux's evdev codes: a header of numbers only,
# seen alone like CLI11's.
set(evdev_view "${CMAKE_BINARY_DIR}/evdev-include/linux")
file(MAKE_DIRECTORY "${evdev_view}")
file(CREATE_LINK /usr/include/linux/input-event-codes.h "${evdev_view}/input-event-codes.h" SYMBOLIC)
include_directories(SYSTEM "${CMAKE_BINARY_DIR}/evdev-include")
# GCC 12 warns wrongly on std::string's inlined copies at -O2 (GCC bug 105329).
add_compile_options(-Wno-restrict)
