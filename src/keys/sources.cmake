target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/key_capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_use.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_keys.cpp)
