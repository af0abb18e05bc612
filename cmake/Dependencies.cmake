# Imported targets for the Debian packages the build uses.

# CMake's FindwxWidgets has no imported target; wrap its variables in our own.
function(rvx51_wx_target name)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${name} INTERFACE ${wxWidgets_DEFINITIONS} $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
  separate_arguments(flags UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
  target_compile_options(${name} INTERFACE ${flags})
  target_link_libraries(${name} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

if(WIN32)
  include(WindowsDependencies)
  return()
endif()

rvx51_wx_target(rvx51::wx_base base xml)
rvx51_wx_target(rvx51::wx_gui core base xml)

find_package(PkgConfig REQUIRED)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
add_library(rvx51::hidapi ALIAS PkgConfig::HIDAPI)
add_library(rvx51::hid ALIAS PkgConfig::HIDAPI)  # boards over USB
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
add_library(rvx51::expat ALIAS PkgConfig::EXPAT)
# The window's toolkit, and X11's own calls for what GDK does not tell (where the focus is).
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0 x11)
add_library(rvx51::gtk ALIAS PkgConfig::GTK3)
# Header-only; parses rvx51-cli's command line.
find_package(CLI11 2.1 CONFIG REQUIRED)
add_library(rvx51::cli11 ALIAS CLI11::CLI11)

if(RVX51_TESTS)
  find_package(GTest CONFIG REQUIRED)
  pkg_check_modules(UMOCKDEV IMPORTED_TARGET umockdev-1.0)
endif()
if(RVX51_BENCH)
  find_package(benchmark REQUIRED)
endif()
