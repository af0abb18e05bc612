target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/config_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_history.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_diff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/named_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pages_origin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/setting_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/setting_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shown_serial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_number.cpp)
# The frame's members for this subsystem go into the window library.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_show.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_edit_history.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_named_inputs.cpp)
