target_sources(rvx51frame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/HID-TestFrm.cpp)
