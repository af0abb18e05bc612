# What `cmake --install` puts where, relative to the prefix: the two programs, the desktop
# entry, the icon, the AppStream metainfo and the udev rule (under the prefix too, so that an
# install into a staging folder needs no root).
set(RVX51_APP_ID org.rvx51.config)
set(RVX51_RELEASE_DATE 2026-12-16)  # of PROJECT_VERSION, for the metainfo
set(RVX51_ICON_SIZES 16 32 48 64 128 256)

include(GNUInstallDirs)
install(TARGETS rvx51-config rvx51-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging}/${RVX51_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/${RVX51_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${RVX51_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${RVX51_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/70-rvx51.rules DESTINATION lib/udev/rules.d)

# Manual pages and the Debian changelog, compressed as Debian ships them (gzip -9n: no name or
# time stamp inside); the licence in Debian's machine-readable copyright format.
find_program(GZIP gzip REQUIRED)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/rvx51-config)
set(gzipped)
# Each manual page is made from its program's own --help and --version, so that it cannot drift
# from them, and an include file for what --help leaves out.
find_program(HELP2MAN help2man REQUIRED)
foreach(program rvx51-config rvx51-cli)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${packaging}/man/make-page.sh $<TARGET_FILE:${program}> ${packaging}/man/${program}.h2m
      ${RVX51_RELEASE_DATE} ${page}
    DEPENDS ${program} ${packaging}/man/${program}.h2m ${packaging}/man/make-page.sh VERBATIM)
  list(APPEND gzipped ${page})
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${RVX51_GUIDE_PAGES} DESTINATION ${CMAKE_INSTALL_DATADIR}/rvx51-config/doc)
configure_file(${packaging}/debian/changelog ${PROJECT_BINARY_DIR}/doc/changelog COPYONLY)
list(APPEND gzipped ${PROJECT_BINARY_DIR}/doc/changelog)
install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.gz ${packaging}/debian/copyright DESTINATION ${doc_dir})
set(gz_outputs)
foreach(file ${gzipped})
  add_custom_command(OUTPUT ${file}.gz COMMAND ${GZIP} -9n -f -k ${file} DEPENDS ${file} VERBATIM)
  list(APPEND gz_outputs ${file}.gz)
endforeach()
add_custom_target(rvx51-docs ALL DEPENDS ${gz_outputs})

# The PNG icons are drawn from the SVG at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(svg ${packaging}/icons/${RVX51_APP_ID}.svg)
set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${svg} DESTINATION ${icon_dir}/scalable/apps)
set(pngs)
foreach(size ${RVX51_ICON_SIZES})
  set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${RVX51_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
    DEPENDS ${svg} VERBATIM)
  list(APPEND pngs ${png})
  install(FILES ${png} DESTINATION ${icon_dir}/${size}x${size}/apps)
endforeach()
add_custom_target(rvx51-icons ALL DEPENDS ${pngs})

# The window sets the icons itself, so that the desktop shows them whatever the prefix, and
# from the build folder too: the PNGs up to 128 px are built into the program.
set(embedded_pngs ${pngs})
list(FILTER embedded_pngs EXCLUDE REGEX "/256x256/")
set(embedded_icons ${PROJECT_BINARY_DIR}/icons/app_icons.cpp)
add_custom_command(OUTPUT ${embedded_icons}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${embedded_icons} -DNAME=kAppIconPngs "-DINPUTS=${embedded_pngs}"
          -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
  DEPENDS ${embedded_pngs} ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake VERBATIM)
target_sources(rvx51frame PRIVATE ${embedded_icons})
