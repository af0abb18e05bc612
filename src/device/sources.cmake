target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/wire_map.cpp)
