target_sources(rvx51core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/key_capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_use.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cockpit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_keys.cpp)
# The toolkit's key events: what their raw code and flags hold.
if(WIN32)
  target_sources(rvx51core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/platform_keys_win.cpp)
else()
  target_sources(rvx51core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/platform_keys_linux.cpp)
endif()
# The frame's members for this subsystem go into the window library.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_key_use.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_key_capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_test_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_key_release.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_key_choice.cpp)
# What the system says of a key event: the modifiers down at it and the key's name.
if(WIN32)
  target_sources(rvx51frame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frame_key_capture_win.cpp)
else()
  target_sources(rvx51frame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frame_key_capture_linux.cpp)
endif()
