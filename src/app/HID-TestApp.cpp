/*
 * Starts the window program: the command line chooses the source of boards, which is installed
 * before the main frame is made and shown. An argument that BackendFromArgs leaves over ends the
 * start with the usage text, before a backend is installed or a window exists. Styles and the
 * display name are set ahead of the frame.
 */
#include "app/HID-TestApp.h"

#include <iostream>

#include "device/backend_from_args.h"
#include "device/frame_board_session_state.h"
#include "frame/HID-TestFrm.h"
#include "frame/control_show.h"
#include "frame/desktop_identity.h"
#include "frame/gtk_style.h"

const char kAppUsage[] =
    "usage: rvx51-config [--simulate=FILE|DIR]...\n"
    "       rvx51-config --demo\n"
    "       rvx51-config --version\n"
    "  --simulate=FILE  use a simulated board whose memory is kept in the configuration file FILE\n"
    "                   (created with factory contents when missing); repeat for more boards\n"
    "  --simulate=DIR   every *.xml file in the folder DIR is a simulated board; adding or removing\n"
    "                   a file plugs or unplugs its board while the utility runs\n"
    "  --demo           use the demo cockpit, three simulated boards with keys in use, made on first\n"
    "                   use in the user's data folder\n";

bool HID_TestFrmApp::OnInit() {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(argv[i].utf8_string());
  rvx51::BackendChoice choice = rvx51::BackendFromArgs(args);
  // Only the first unknown argument is named. Returning false makes wx end the program without
  // entering the main loop.
  if (!choice.otherArgs.empty()) {
    std::cerr << "rvx51-config: unknown argument " << choice.otherArgs.front() << '\n' << kAppUsage;
    return false;
  }
  // Printed first, because the next statement moves the messages out of choice.
  for (const std::string& message : choice.messages) std::cerr << "rvx51-config: " << message << '\n';
  InstallBoardBackend(std::move(choice.backend), std::move(choice.messages));

  ApplyCompactControlStyle();
  ApplyDialogDecorations();
  // wx gives each top-level window the display name as its X11 class (WM_CLASS).
  SetAppDisplayName(kDesktopName);
  // No delete is needed: wx frees a top-level window itself once it is destroyed.
  auto* frame = new HID_TestFrm(nullptr);
  frame->SetBackgroundColour(ColourOf(rvx51::layout::kFrameBackground));
  SetTopWindow(frame);
  frame->ShowAndStart();
  return true;
}

int HID_TestFrmApp::OnExit() { return 0; }
