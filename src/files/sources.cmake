target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/arrays_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assignment_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_sets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial_file_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_guide.cpp)
# What each system does its own way: writing and moving files, locks, opening a file to read,
# the system's reasons, the user's folders (docs/porting.md lists them).
if(WIN32)
  target_sources(rvx51core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/atomic_write_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_lock_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/open_to_read_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_reason_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/user_folders_win.cpp)
else()
  target_sources(rvx51core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/atomic_write_posix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/atomic_write_linux.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_lock_posix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/open_to_read_posix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_reason_posix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/user_folders_linux.cpp)
endif()
# The frame's members for this subsystem go into the window library.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_config_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_config_sets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_set_choice.cpp)
