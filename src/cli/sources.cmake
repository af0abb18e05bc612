target_sources(rvx51-cli PRIVATE ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
