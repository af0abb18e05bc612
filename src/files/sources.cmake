target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/arrays_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assignment_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_reason.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_guide.cpp)
# Writing files and locking them are done each system's own way.
if(WIN32)
  target_sources(rvx51core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/atomic_write_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_lock_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/read_open_win.cpp)
else()
  target_sources(rvx51core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/atomic_write.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_lock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/read_open_posix.cpp)
endif()
# The frame's members for this subsystem go into the window library.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_files.cpp)
