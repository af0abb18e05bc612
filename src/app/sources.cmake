# The application object and its start-up report; main.cpp makes the program.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HID-TestApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ready_report.cpp)
