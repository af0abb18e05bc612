target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/wire_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_from_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hidapi_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_with_backup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cockpit_read.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/side_by_side.cpp)
# The frame's members for this subsystem go into the window library.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_device_notice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_transfers.cpp)
