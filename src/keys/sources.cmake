target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/key_tables.cpp)
