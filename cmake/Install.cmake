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
