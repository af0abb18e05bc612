target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/wire_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_from_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_cockpit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hidapi_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_with_backup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cockpit_read.cpp)
# A simulated board is locked each system's own way.
if(WIN32)
  target_sources(rvx51core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/simulated_lock_win.cpp)
else()
  target_sources(rvx51core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/simulated_lock_posix.cpp)
endif()
# The frame's members for this subsystem go into the window library.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_device_notice.cpp)
