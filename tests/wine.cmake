# The Windows build's tests run under Wine, headless, in a Wine prefix of their own made
# afresh for each run: no Mono or Gecko (there is no network to fetch them, and their
# dialogs would wait for a person).
set(RVX51_WINEPREFIX ${CMAKE_CURRENT_BINARY_DIR}/wineprefix)
set(RVX51_TEST_ENV
  "WINEPREFIX=${RVX51_WINEPREFIX}"
  "WINEDLLOVERRIDES=mscoree,mshtml=\;winemenubuilder.exe=d"
  "WINEDEBUG=-all")

add_test(NAME wine.prefix COMMAND sh -c "rm -rf \"$WINEPREFIX\" && \"$0\" \"$WINEPREFIX\" >/dev/null"
                                       ${CMAKE_CURRENT_SOURCE_DIR}/wine/wine-prefix.sh)
set_tests_properties(wine.prefix PROPERTIES ENVIRONMENT "${RVX51_TEST_ENV}" FIXTURES_SETUP wine TIMEOUT 300
                                            LABELS wine)

# The window's tests need the X keyboard and GTK; the kernel and install tests are Linux's.
set(RVX51_TEST_AREAS core files device cli)

# Every test of an area's folder needs the prefix made first; each area's folder calls this
# at its end, since a test's properties are set in its own folder.
function(rvx51_wine_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()

# The window and the installer (tests/wine/): the window held against the Linux build's.
include(${CMAKE_CURRENT_SOURCE_DIR}/wine/window_and_installer.cmake)
