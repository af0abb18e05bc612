# The frame and its members here; each subsystem's folder lists its own frame_* members.
target_sources(rvx51frame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HID-TestFrm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/family_handlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gtk_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gtk_tooltips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_show.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_scale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_dump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reading_order.cpp
  ${CMAKE_CURRENT_LIST_DIR}/strip_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_answers.cpp)
# How the desktop knows the program and its icon: X11 and Wayland names and built-in PNGs under
# GTK, the executable's icon resource on Windows.
if(WIN32)
  target_sources(rvx51frame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/desktop_identity_msw.cpp)
else()
  target_sources(rvx51frame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/desktop_identity.cpp)
endif()
# Keyboard focus where the system leaves it to the program: Tab along the top strip, focus marks;
# and whether the window lost the keyboard to another program or to its own popups and dialogs.
if(WIN32)
  target_sources(rvx51frame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/keyboard_focus_win.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/focus_owner_win.cpp)
else()
  target_sources(rvx51frame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/keyboard_focus_linux.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/focus_owner_linux.cpp)
endif()
