target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/arrays_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assignment_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/atomic_write.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_lock.cpp)
# The frame's members for this subsystem go into the window library.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_files.cpp)
