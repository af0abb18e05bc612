# The user guide as HTML, made at build time from docs/ with cmark: the window's Help menu opens
# it in the system's browser. The guide's pages are the guide and the pages it links to.
# RVX51_GUIDE_PAGES lists the HTML files made; each build installs them where the window looks.
find_program(CMARK cmark REQUIRED)
set(RVX51_GUIDE_DIR ${PROJECT_BINARY_DIR}/doc)
set(RVX51_GUIDE_PAGES)
foreach(entry "user-guide|User guide" "cli|The command line" "file-format|The file format")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 title)
  set(html ${RVX51_GUIDE_DIR}/${name}.html)
  add_custom_command(OUTPUT ${html}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RVX51_GUIDE_DIR}
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/guide/make-guide.sh ${PROJECT_SOURCE_DIR}/docs/${name}.md
            "RVX51 Configuration Utility: ${title}" ${html}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${name}.md ${PROJECT_SOURCE_DIR}/packaging/guide/make-guide.sh VERBATIM)
  list(APPEND RVX51_GUIDE_PAGES ${html})
endforeach()
add_custom_target(rvx51-guide ALL DEPENDS ${RVX51_GUIDE_PAGES})
