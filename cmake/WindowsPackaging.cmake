# The Windows build: each program's resources (icon, version information, manifest), what
# `cmake --install` puts where, and `make windows-package`: an installer (NSIS) and a zip.
set(RVX51_APP_ID org.rvx51.config)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# The icon is drawn from the SVG at build time; Windows wants several sizes in one .ico.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
set(svg ${packaging}/icons/${RVX51_APP_ID}.svg)
set(ico ${PROJECT_BINARY_DIR}/icons/rvx51.ico)
set(ico_pngs)
foreach(size 16 20 24 32 40 48 64 256)
  set(png ${PROJECT_BINARY_DIR}/icons/ico-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
    DEPENDS ${svg} VERBATIM)
  list(APPEND ico_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${ico} COMMAND ${IMAGEMAGICK_CONVERT} ${ico_pngs} ${ico} DEPENDS ${ico_pngs} VERBATIM)

# Resources are compiled with windres by hand: the compile options of the C++ sources are no
# options of windres. wx.rc (cursors and bitmaps wxMSW loads by name) needs wx's include folders.
find_program(RVX51_WINDRES NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-windres x86_64-w64-mingw32-windres windres
             REQUIRED)
get_target_property(wx_includes rvx51::wx_gui INTERFACE_INCLUDE_DIRECTORIES)
set(windres_includes)
foreach(dir ${wx_includes})
  list(APPEND windres_includes -I ${dir})
endforeach()
string(REPLACE "." "," RVX51_VERSION_COMMAS "${PROJECT_VERSION}.0")
set(RVX51_VERSION_QUAD "${PROJECT_VERSION}.0")
set(RVX51_ICO ${ico})
set(RVX51_MANIFEST ${PROJECT_BINARY_DIR}/windows/rvx51.manifest)
configure_file(${packaging}/windows/rvx51.manifest ${RVX51_MANIFEST} @ONLY)
foreach(program rvx51-config rvx51-cli)
  set(RVX51_FILE_NAME ${program})
  if(program STREQUAL rvx51-config)
    set(RVX51_FILE_DESCRIPTION "RVX51 Configuration Utility")
  else()
    set(RVX51_FILE_DESCRIPTION "RVX51 Configuration Utility, command line")
  endif()
  set(rc ${PROJECT_BINARY_DIR}/windows/${program}.rc)
  set(res ${PROJECT_BINARY_DIR}/windows/${program}.res.o)
  configure_file(${packaging}/windows/rvx51.rc.in ${rc} @ONLY)
  add_custom_command(OUTPUT ${res}
    COMMAND ${RVX51_WINDRES} -O coff ${windres_includes} -i ${rc} -o ${res}
    DEPENDS ${rc} ${ico} ${RVX51_MANIFEST} VERBATIM)
  set_source_files_properties(${res} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${program} PRIVATE ${res})
endforeach()
# The window's own programs are GUI programs: no console opens with them.
set_target_properties(rvx51-config PROPERTIES WIN32_EXECUTABLE TRUE)

# One folder: the programs in bin, the licence beside them.
install(TARGETS rvx51-config rvx51-cli RUNTIME DESTINATION bin)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/windows/LICENSE.txt COPYONLY)
install(FILES ${PROJECT_BINARY_DIR}/windows/LICENSE.txt DESTINATION .)
install(FILES ${RVX51_GUIDE_PAGES} DESTINATION doc)

# The package holds the two programs only: packing them (after make windows) builds nothing more.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME rvx51-config)
set(CPACK_PACKAGE_VENDOR RVX51)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME rvx51-config-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for RVX51 USB keyboard-encoder boards")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "RVX51 Configuration Utility")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY rvx51-config)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/windows/LICENSE.txt)
set(CPACK_NSIS_PACKAGE_NAME "RVX51 Configuration Utility")
set(CPACK_NSIS_MUI_ICON ${ico})
set(CPACK_NSIS_MUI_UNIICON ${ico})
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The project's own template (packaging/windows/NSIS.template.in): CPack's asks for
# administrator rights and writes HKLM.
list(PREPEND CMAKE_MODULE_PATH ${packaging}/windows)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
