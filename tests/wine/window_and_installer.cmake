# The Windows build's window and its installer under Wine, in the prefix of the test run. The
# window is held against the Linux build's, so the Linux test build must be built beside this
# one (`make test` builds it first). Both drive the X server of the run (keyboard layout, pointer,
# the prefix's DPI): one at a time, alone.
set(RVX51_LINUX_BUILD ${PROJECT_SOURCE_DIR}/build-test CACHE PATH "The Linux test build the Windows window is held against")
add_test(NAME wine.window
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/window_wine_test.py --windows-build ${PROJECT_BINARY_DIR}
                 --linux-build ${RVX51_LINUX_BUILD} --out ${PROJECT_BINARY_DIR}/wine-screens)
add_test(NAME wine.installer
         COMMAND sh -c "cpack -G NSIS -B installer-test >/dev/null && \"$0\" installer-test/rvx51-config-$1-win64.exe $1"
                 ${CMAKE_CURRENT_LIST_DIR}/installer_wine_test.sh ${PROJECT_VERSION}
         WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
set_tests_properties(wine.window wine.installer PROPERTIES ENVIRONMENT "${RVX51_TEST_ENV}" FIXTURES_REQUIRED wine
                     RUN_SERIAL TRUE LABELS wine TIMEOUT 900)
