target_sources(rvx51cli PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/backups_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_access.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cockpit_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/diff_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fetch_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/set_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/show_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_command.cpp)
# The command line as the platform hands it over.
if(WIN32)
  target_sources(rvx51cli PRIVATE ${CMAKE_CURRENT_LIST_DIR}/arguments_win.cpp)
else()
  target_sources(rvx51cli PRIVATE ${CMAKE_CURRENT_LIST_DIR}/arguments_posix.cpp)
endif()
