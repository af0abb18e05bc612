# The frame and its members; the members of each subsystem stand in that subsystem's folder.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HID-TestFrm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/family_handlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gtk_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gtk_tooltips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_show.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_answers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app/HID-TestApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app/ready_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../model/frame_show.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../model/frame_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../model/frame_history.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../keys/frame_functions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../keys/frame_capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../keys/frame_test_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../keys/frame_key_release.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../files/frame_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../device/frame_device.cpp)
