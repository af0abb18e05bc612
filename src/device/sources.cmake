target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/wire_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_from_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_cockpit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_with_backup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cockpit_read.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cockpit_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/read_rounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/side_by_side.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_runner.cpp)
# Boards over USB: hidapi's hidraw backend on Linux, Windows' own HID library on Windows; and
# what else each system does its own way: locking a board (a simulated one too) and telling why
# it did not open, a board file's stamp (docs/porting.md lists them).
if(WIN32)
  target_sources(rvx51core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/hid_backend_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simulated_board_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simulated_lock_win.cpp)
else()
  target_sources(rvx51core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/hidapi_backend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hidapi_backend_linux.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simulated_board_linux.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simulated_lock_posix.cpp)
endif()
# The frame's members for this subsystem go into the window library.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_board_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_device_notice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_transfer_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_set_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_quiet_reads.cpp)
