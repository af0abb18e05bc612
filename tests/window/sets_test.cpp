// A cockpit per aircraft from the Cockpit menu: three boards in a --simulate folder saved as a
// set, a set stored after its preview, and a Store that fails part-way put back. The questions
// are the toolkit's own dialogs, answered with the real mouse; the set's name is typed with real
// X keys.
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "device/backend_from_args.h"
#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "files/config_file.h"
#include "files/frame_file_dialogs.h"
#include "files/user_folders.h"
#include "frame/user_answers.h"
#include "model/frame_config_image_state.h"
#include "model/image_diff.h"
#include "shown_dialog.h"
#include "support/backups_in.h"
#include "support/temp_dir.h"
#include "support/test_images.h"
#include "window_harness.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "x_keys_test.h"

namespace {

using namespace rvx51;

using test::BoardImage;

std::string SecondaryText(GtkWidget* dialog) {
  gchar* text = nullptr;
  g_object_get(dialog, "secondary-text", &text, nullptr);
  std::string shown = text ? text : "";
  g_free(text);
  return shown;
}

// The button of `response` clicked with the real mouse.
void ClickButtonOf(GtkWidget* dialog, int response) {
  GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
  ASSERT_NE(button, nullptr);
  gint x = 0, y = 0, originX = 0, originY = 0;
  gtk_widget_translate_coordinates(button, dialog, 0, 0, &x, &y);
  gdk_window_get_origin(gtk_widget_get_window(dialog), &originX, &originY);
  wxUIActionSimulator mouse;
  mouse.MouseMove(originX + x + gtk_widget_get_allocated_width(button) / 2,
                  originY + y + gtk_widget_get_allocated_height(button) / 2);
  mouse.MouseClick();
}

// Answers the message dialogs as they come up, each step the next dialog not answered yet.
class DialogSteps {
 public:
  DialogSteps() {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      GtkWidget* dialog = ShownDialog();
      if (dialog == nullptr || next_ >= steps_.size()) return;
      const std::string text = DialogText(dialog);
      if (dialog == last_ && text == lastText_) return;  // still closing
      last_ = dialog;
      lastText_ = text;
      steps_[next_++](dialog);
    });
    timer_.Start(50);
  }
  void Then(std::function<void(GtkWidget*)> step) { steps_.push_back(std::move(step)); }
  std::size_t Answered() const { return next_; }

 private:
  wxTimer timer_;
  std::vector<std::function<void(GtkWidget*)>> steps_;
  std::size_t next_ = 0;
  GtkWidget* last_ = nullptr;
  std::string lastText_;
};

// What a dialog said, and the labels of its buttons.
struct Asked {
  std::string text, lines, buttons;
};

Asked AskedOn(GtkWidget* dialog) {
  Asked asked{DialogText(dialog), SecondaryText(dialog), ""};
  for (int response : {GTK_RESPONSE_YES, GTK_RESPONSE_NO, GTK_RESPONSE_OK}) {
    const std::string label = ButtonLabel(dialog, response);
    if (!label.empty()) asked.buttons += (asked.buttons.empty() ? "" : "|") + label;
  }
  return asked;
}

// Configurations alike but for the firmware version, which a Store never writes.
bool SameSettings(const ConfigImage& a, const ConfigImage& b) { return CompareImages(a, b).differences.empty(); }

// GLARESHIELD, OVERHEAD and PEDESTAL, listed in that order; PEDESTAL is selected and read at start.
class Sets : public WithXKeys<FrameTest> {
 protected:
  void BeforeFrame() override {
    ::setenv("XDG_STATE_HOME", state.File("state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", state.File("data").c_str(), 1);
    for (const auto& [serial, seed] : kBoards)
      ASSERT_TRUE(SaveConfigFile(boards.File(serial + ".xml"), BoardImage(seed)).ok);
    InstallBoardBackend(BackendFromArgs({kSimulateOption + boards.Path().string()}).backend);
    savedChoice = ShowChoiceDialog();
    ShowChoiceDialog() = [](wxSingleChoiceDialog&) { return 0; };  // the first set saved
  }
  void TearDown() override {
    ShowChoiceDialog() = savedChoice;
    WithXKeys<FrameTest>::TearDown();
  }
  // The set `name` as rvx51-cli set save writes it, one board's file for each seed.
  void MakeSet(const std::string& name, const std::vector<std::pair<std::string, unsigned>>& files) {
    const std::filesystem::path folder = std::filesystem::path(*SetsFolder()) / name;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "set-name.txt") << name << '\n';
    for (const auto& [serial, seed] : files)
      ASSERT_TRUE(SaveConfigFile(folder / (serial + ".xml"), BoardImage(seed), {}, serial).ok);
  }
  ConfigImage ImageOf(const std::string& serial) const {
    ConfigImage image;
    EXPECT_TRUE(LoadConfigFile(boards.File(serial + ".xml"), image).ok);
    return image;
  }
  void Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
  }
  bool StatusStarts(const std::string& start, int milliseconds = 20000) {
    return WaitUntil([&] { return StatusText(frame).starts_with(start) && !frame->Transfers->Running(); },
                     milliseconds);
  }
  SimulatedBoard& Board(const std::string& serial) {
    auto& backend = dynamic_cast<SimulatedBackend&>(Boards().Backend());
    for (const auto& board : backend.Boards())
      if (board->serial == serial) return *board;
    throw std::runtime_error("no board " + serial);
  }

  const std::vector<std::pair<std::string, unsigned>> kBoards = {{"GLARESHIELD", 3}, {"OVERHEAD", 2}, {"PEDESTAL", 1}};
  test::TempDir state, boards;
  ChoiceAnswer savedChoice;
  DialogSteps dialogs;
};

// The preview says per board what changes and which board stays as it is; the Store writes the
// boards that change, each after its backup, and the pages, which show PEDESTAL, reload it as
// one step that an undo takes back.
TEST_F(Sets, StoreSetShowsWhatChangesThenStoresEachBoard) {
  MakeSet("C172", {{"GLARESHIELD", 3}, {"OVERHEAD", 12}, {"PEDESTAL", 11}});
  const ConfigImage pagesBefore = TheImage;
  Asked preview;
  dialogs.Then([&](GtkWidget* dialog) {
    preview = AskedOn(dialog);
    EXPECT_EQ(std::system("import -window root set-store-preview.png"), 0) << "the preview's screenshot";
    ClickButtonOf(dialog, GTK_RESPONSE_YES);
  });
  Board("PEDESTAL").callTime = std::chrono::milliseconds(30);  // long enough to be seen at work
  Menu(HID_TestFrm::ID_MENU_STORESET);
  std::set<std::string> said;
  ASSERT_TRUE(WaitUntil(
      [&] {
        said.insert(StatusText(frame));
        return StatusText(frame).starts_with(" Set C172 stored") && !frame->Transfers->Running();
      },
      20000))
      << StatusText(frame);
  EXPECT_TRUE(said.contains(" Writing PEDESTAL"));
  EXPECT_EQ(StatusText(frame), " Set C172 stored on OVERHEAD, PEDESTAL; held it already: GLARESHIELD");
  EXPECT_EQ(preview.text, "Store the set C172 to the cockpit?");
  EXPECT_EQ(preview.buttons, "Store|Cancel");
  EXPECT_TRUE(preview.lines.starts_with("GLARESHIELD: stays as it is\nOVERHEAD: ")) << preview.lines;
  EXPECT_NE(preview.lines.find(" keys change\nPEDESTAL: "), std::string::npos) << preview.lines;

  EXPECT_TRUE(SameSettings(ImageOf("GLARESHIELD"), BoardImage(3)));
  EXPECT_TRUE(SameSettings(ImageOf("OVERHEAD"), BoardImage(12)));
  EXPECT_TRUE(SameSettings(ImageOf("PEDESTAL"), BoardImage(11)));
  const std::vector<Backup> backups = test::BackupsIn(Boards().FoldersOf(0).backups.value_or(""));
  EXPECT_EQ(backups.size(), 2u) << "one for each board written";

  EXPECT_TRUE(SameSettings(TheImage, BoardImage(11))) << "the pages show PEDESTAL";
  EXPECT_EQ(frame->GetTitle(), "PEDESTAL (C172) - RVX51 Configuration Utility");
  EXPECT_EQ(Boards().EntryTexts()[static_cast<std::size_t>(Boards().SelectedEntry())], "PEDESTAL")
      << "the board selected before";
  keyboard.Down(XKeyboard::Code(KEY_LEFTCTRL));
  keyboard.Down(XKeyboard::Code(KEY_Z));
  keyboard.Up(XKeyboard::Code(KEY_Z));
  keyboard.Up(XKeyboard::Code(KEY_LEFTCTRL));
  EXPECT_TRUE(WaitUntil([&] { return TheImage == pagesBefore; })) << "one undo takes the reload back";
  EXPECT_EQ(dialogs.Answered(), 1u);
}

// OVERHEAD fails its write: the dialog says so and offers to put back GLARESHIELD, stored before
// it; afterwards every board holds what it held, and the status says so board by board.
TEST_F(Sets, AFailurePartWayPutsBackTheBoardsStored) {
  MakeSet("C172", {{"GLARESHIELD", 13}, {"OVERHEAD", 12}, {"PEDESTAL", 11}});
  Board("OVERHEAD").writeFaults.fill(Fault::Fail);
  Asked failure;
  dialogs.Then([](GtkWidget* dialog) { ClickButtonOf(dialog, GTK_RESPONSE_YES); });
  dialogs.Then([&](GtkWidget* dialog) {
    failure = AskedOn(dialog);
    EXPECT_EQ(std::system("import -window root set-store-failure.png"), 0) << "the failure's screenshot";
    ClickButtonOf(dialog, GTK_RESPONSE_YES);
  });
  Menu(HID_TestFrm::ID_MENU_STORESET);
  ASSERT_TRUE(StatusStarts(" Set C172 not stored")) << StatusText(frame);
  EXPECT_EQ(StatusText(frame),
            " Set C172 not stored; put back, holding what they held before: GLARESHIELD; not stored: OVERHEAD, "
            "PEDESTAL");
  EXPECT_EQ(failure.text, "Storing the set C172 stopped at OVERHEAD.");
  EXPECT_TRUE(failure.lines.starts_with("OVERHEAD: ")) << failure.lines;
  EXPECT_TRUE(failure.lines.ends_with("\nStored before it: GLARESHIELD.")) << failure.lines;
  EXPECT_EQ(failure.buttons, "Put back the boards stored|Leave them");
  for (const auto& [serial, seed] : kBoards) EXPECT_TRUE(SameSettings(ImageOf(serial), BoardImage(seed))) << serial;
  EXPECT_TRUE(SameSettings(TheImage, BoardImage(1))) << "the pages, of PEDESTAL, as they were";
}

// The set's name typed into the real dialog; rvx51-cli set diff then finds nothing to change.
TEST_F(Sets, SaveCockpitAsSetThenTheCommandLineFindsItHeld) {
  wxTimer typing;
  typing.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxTextEntryDialog* entry = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* shown = dynamic_cast<wxTextEntryDialog*>(window); shown != nullptr && shown->IsShown()) entry = shown;
    }
    if (entry == nullptr) return;
    typing.Stop();
    wxUIActionSimulator().MouseMove(entry->GetScreenRect().GetLeftTop() + wxPoint(20, 20));
    const unsigned shift = XKeyboard::Code(KEY_LEFTSHIFT);
    for (const auto& [key, shifted] : std::vector<std::pair<unsigned, bool>>{{KEY_A, true},
                                                                             {KEY_3, false},
                                                                             {KEY_2, false},
                                                                             {KEY_0, false},
                                                                             {KEY_SPACE, false},
                                                                             {KEY_N, true},
                                                                             {KEY_E, false},
                                                                             {KEY_O, false},
                                                                             {KEY_ENTER, false}}) {
      if (shifted) keyboard.Down(shift);
      keyboard.Down(XKeyboard::Code(key));
      keyboard.Up(XKeyboard::Code(key));
      if (shifted) keyboard.Up(shift);
    }
  });
  typing.Start(50);
  Menu(HID_TestFrm::ID_MENU_SAVESET);
  ASSERT_TRUE(StatusStarts(" Set A320 Neo saved")) << StatusText(frame);
  EXPECT_EQ(StatusText(frame), " Set A320 Neo saved: GLARESHIELD, OVERHEAD, PEDESTAL");
  const std::string command =
      std::string(RVX51_CLI) + " --simulate=" + boards.Path().string() + " set diff 'A320 Neo' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);

  // Saving it again asks first; Cancel keeps the set as it is.
  Asked replace;
  dialogs.Then([&](GtkWidget* dialog) {
    replace = AskedOn(dialog);
    ClickButtonOf(dialog, GTK_RESPONSE_NO);
  });
  ShowTextDialog() = [](wxTextEntryDialog& dialog) {
    dialog.SetValue("A320 Neo");
    return wxID_OK;
  };
  Menu(HID_TestFrm::ID_MENU_SAVESET);
  ShowTextDialog() = [](wxTextEntryDialog& dialog) { return dialog.ShowModal(); };
  EXPECT_EQ(replace.text, "A set named \"A320 Neo\" exists. Replace it?");
  EXPECT_EQ(StatusText(frame), " Set A320 Neo not saved");
}

// Escape while a board is read before its write stops the Store there: the boards stored stay
// so, the others as they were.
TEST_F(Sets, EscapeStopsTheStoreBeforeTheNextBoardIsWritten) {
  MakeSet("C172", {{"GLARESHIELD", 13}, {"OVERHEAD", 12}, {"PEDESTAL", 11}});
  Board("OVERHEAD").callTime = std::chrono::milliseconds(150);  // its backup's read takes a while
  dialogs.Then([](GtkWidget* dialog) { ClickButtonOf(dialog, GTK_RESPONSE_YES); });
  Menu(HID_TestFrm::ID_MENU_STORESET);
  ASSERT_TRUE(WaitUntil([&] { return StatusText(frame) == " Writing OVERHEAD"; }, 20000)) << StatusText(frame);
  wxUIActionSimulator().MouseMove(frame->GetScreenRect().GetLeftTop() + wxPoint(600, 300));
  keyboard.Down(XKeyboard::Code(KEY_ESC));
  keyboard.Up(XKeyboard::Code(KEY_ESC));
  ASSERT_TRUE(StatusStarts(" Set C172 stored")) << StatusText(frame);
  EXPECT_EQ(StatusText(frame),
            " Set C172 stored on GLARESHIELD; not stored: OVERHEAD, PEDESTAL (Store of the set cancelled)");
  EXPECT_TRUE(SameSettings(ImageOf("GLARESHIELD"), BoardImage(13)));
  EXPECT_TRUE(SameSettings(ImageOf("OVERHEAD"), BoardImage(2)));
  EXPECT_TRUE(SameSettings(ImageOf("PEDESTAL"), BoardImage(1)));
}

// A set and a cockpit with different boards: the preview names the board missing and the one
// extra, and only "Store these boards" stores the boards the set has.
TEST_F(Sets, APartialStoreIsConfirmedFirst) {
  MakeSet("C172", {{"GLARESHIELD", 13}, {"OVERHEAD", 12}, {"RADIO", 14}});
  Asked preview;
  dialogs.Then([&](GtkWidget* dialog) {
    preview = AskedOn(dialog);
    ClickButtonOf(dialog, GTK_RESPONSE_NO);
  });
  Menu(HID_TestFrm::ID_MENU_STORESET);
  ASSERT_TRUE(StatusStarts(" Set C172: nothing stored")) << StatusText(frame);
  EXPECT_EQ(preview.text,
            "The set C172 and the boards attached differ: only the boards of the set that are attached can be "
            "stored.");
  EXPECT_EQ(preview.buttons, "Store these boards|Cancel");
  EXPECT_NE(preview.lines.find("\nRADIO: in the set, not attached\nPEDESTAL: attached, not in the set; left as it is"),
            std::string::npos)
      << preview.lines;
  for (const auto& [serial, seed] : kBoards) EXPECT_TRUE(SameSettings(ImageOf(serial), BoardImage(seed))) << serial;

  dialogs.Then([](GtkWidget* dialog) { ClickButtonOf(dialog, GTK_RESPONSE_YES); });
  Menu(HID_TestFrm::ID_MENU_STORESET);
  ASSERT_TRUE(StatusStarts(" Set C172 stored")) << StatusText(frame);
  EXPECT_EQ(StatusText(frame), " Set C172 stored on GLARESHIELD, OVERHEAD");
  EXPECT_TRUE(SameSettings(ImageOf("OVERHEAD"), BoardImage(12)));
  EXPECT_TRUE(SameSettings(ImageOf("PEDESTAL"), BoardImage(1))) << "not in the set";
  EXPECT_TRUE(SameSettings(TheImage, BoardImage(1))) << "the pages, of PEDESTAL, as they were";
}

// Compare names what storing the set would change in diff's words, and says when the cockpit
// holds it already.
TEST_F(Sets, CompareSaysWhatStoringTheSetWouldChange) {
  MakeSet("C172", {{"GLARESHIELD", 3}, {"OVERHEAD", 2}, {"PEDESTAL", 11}});
  Asked compared;
  dialogs.Then([&](GtkWidget* dialog) {
    compared = AskedOn(dialog);
    ClickButtonOf(dialog, GTK_RESPONSE_OK);
  });
  Menu(HID_TestFrm::ID_MENU_COMPARESET);
  ASSERT_TRUE(WaitUntil([&] { return dialogs.Answered() == 1 && !frame->Transfers->Running(); }));
  Flush();
  EXPECT_EQ(compared.text, "What storing the set C172 would change:");
  EXPECT_TRUE(compared.lines.starts_with("PEDESTAL: ")) << compared.lines;
  EXPECT_EQ(compared.lines.find("OVERHEAD"), std::string::npos) << "it holds the set's file already";
  EXPECT_TRUE(StatusText(frame).starts_with(" Storing the set C172 would change ")) << StatusText(frame);

  MakeSet("C172", {{"GLARESHIELD", 3}, {"OVERHEAD", 2}, {"PEDESTAL", 1}});
  Menu(HID_TestFrm::ID_MENU_COMPARESET);
  EXPECT_TRUE(StatusStarts(" The cockpit holds the set C172")) << StatusText(frame);
  EXPECT_EQ(dialogs.Answered(), 1u);
}

// The sheet of every board attached, read from the boards, one board to a printed page.
TEST_F(Sets, ExportWritesTheSheetOfEveryBoardAttached) {
  const FileDialogAnswer savedFiles = ShowFileDialog();
  wxString offered;
  ShowFileDialog() = [&](wxFileDialog& dialog) {
    offered = dialog.GetFilename();
    return std::optional<wxString>(wxString::FromUTF8(state.File("cockpit.html")));
  };
  dialogs.Then([](GtkWidget* dialog) { ClickButtonOf(dialog, GTK_RESPONSE_NO); });  // not opened in the browser
  Menu(HID_TestFrm::ID_MENU_EXPORTSET);
  EXPECT_TRUE(StatusStarts(" Assignments exported")) << StatusText(frame);
  ShowFileDialog() = savedFiles;
  EXPECT_EQ(offered, "Cockpit-assignments.html");
  const std::string sheet = test::ReadText(state.File("cockpit.html"));
  for (const char* board : {"<h1>GLARESHIELD</h1>", "<h1>OVERHEAD</h1>", "<h1>PEDESTAL</h1>"})
    EXPECT_NE(sheet.find(board), std::string::npos) << board;
  EXPECT_NE(sheet.find("page-break-after: always"), std::string::npos);
}

}  // namespace
