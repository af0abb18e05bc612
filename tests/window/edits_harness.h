#pragma once

// The frame over simulated boards for the tests of editing (undo and the title, closing, Clear
// key, the menu bar, the file dialogs), with the questions, the file dialogs and the context
// menus answered by the test.
#include <gtk/gtk.h>
#include <wx/filename.h>

#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "files/frame_file_dialogs.h"
#include "frame/user_answers.h"
#include "model/frame_config_image_state.h"
#include "shown_dialog.h"
#include "support/temp_dir.h"
#include "support/test_images.h"
#include "window_harness.h"

namespace {

using namespace rvx51;

// What a board of the edits tests holds: a pattern (a different one per seed) with every key
// column of channel 1 in use, the switches enabled and the board's own keys.
inline ConfigImage EditableImage(int seed) {
  ConfigImage image = test::PatternImage(seed);
  image.configuration[ConfigByte::ChannelFunction] = 0x20;  // switch: every key column of channel 1
  image.configuration[ConfigByte::EnableSwitches] = 1;
  image.configuration[ConfigByte::KeySetFlag] = 0;
  image.configuration[ConfigByte::KeystrokeLength] = 20;
  return image;
}

inline std::string Title(HID_TestFrm* frame) { return frame->GetTitle().utf8_string(); }

// The frame over simulated boards named in `serials`, with the questions, the file dialogs and
// the context menus answered by the test.
class Edits : public FrameTest {
 protected:
  void BeforeFrame() override {
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    auto backend = std::make_unique<SimulatedBackend>();
    int seed = 1;
    for (const char* serial : serials) {
      auto board = std::make_shared<SimulatedBoard>();
      board->serial = serial;
      board->SetImage(EditableImage(seed++));
      boards.push_back(board);
      backend->Add(board);
    }
    InstallBoardBackend(std::move(backend));
    savedFiles = ShowFileDialog();
    savedMessages = ShowMessageDialog();
    savedPopups = ShowPopupMenu();
    ShowFileDialog() = [this](wxFileDialog& dialog) {
      dialogs.push_back(dialog.GetMessage());  // the title GTK gives the dialog
      folders.push_back(dialog.GetDirectory());
      names.push_back(dialog.GetFilename());
      return fileAnswer;
    };
    ShowMessageDialog() = [this](wxMessageDialog& dialog) {
      questions.push_back(dialog.GetMessage());
      questionTitles.push_back(dialog.GetTitle());
      return messageAnswer;
    };
    ShowPopupMenu() = [this](wxWindow& window, wxMenu& menu) {
      popups.push_back(&window);
      for (const wxMenuItem* item : menu.GetMenuItems()) popupItems.push_back(item->GetItemLabelText());
      return popupAnswer;
    };
  }
  void TearDown() override {
    FrameTest::TearDown();
    ShowFileDialog() = savedFiles;
    ShowMessageDialog() = savedMessages;
    ShowPopupMenu() = savedPopups;
  }

  wxMenuBar* Bar() { return frame->GetMenuBar(); }
  // The item's text as the menu shows it, after the menu opened.
  std::string ItemText(int id) {
    frame->ShowMenuState();
    return Bar()->FindItem(id)->GetItemLabelText().utf8_string();
  }
  bool ItemEnabled(int id) {
    frame->ShowMenuState();
    return Bar()->IsEnabled(id);
  }
  // An item chosen with the mouse: its menu opens, then the item runs if it is enabled.
  bool ChooseItem(int id) {
    wxMenu* menu = nullptr;
    Bar()->FindItem(id, &menu);
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
    frame->ProcessWindowEvent(open);
    if (!Bar()->IsEnabled(id)) return false;
    wxWeakRef<HID_TestFrm> alive(frame);
    const bool done = frame->ProcessCommand(id);
    if (alive) TransfersDone(frame);
    return done;
  }
  wxString Path(const char* name) { return wxString(folder.Path().string()) + "/" + name; }

  void WhenShown(std::function<void(GtkWidget*)> answer, GType type = GTK_TYPE_MESSAGE_DIALOG) {
    dialogAnswers.WhenShown(std::move(answer), type);
  }

  std::vector<const char*> serials;
  std::vector<std::shared_ptr<SimulatedBoard>> boards;
  test::TempDir state, folder;
  std::optional<wxString> fileAnswer;
  std::vector<wxString> names;  // the file name each file dialog suggested
  int messageAnswer = wxID_CANCEL;
  int popupAnswer = wxID_NONE;
  std::vector<wxString> dialogs, folders, questions, questionTitles, popupItems;
  std::vector<wxWindow*> popups;
  FileDialogAnswer savedFiles;
  MessageAnswer savedMessages;
  PopupAnswer savedPopups;
  DialogAnswers dialogAnswers;
};

class OneBoardEdits : public Edits {
 protected:
  void BeforeFrame() override {
    serials = {"PEDESTAL"};
    Edits::BeforeFrame();
  }
};

class TwoBoardEdits : public Edits {
 protected:
  void BeforeFrame() override {
    serials = {"FIRST", "SECOND"};
    Edits::BeforeFrame();
  }
};

class LongSerialEdits : public Edits {
 protected:
  void BeforeFrame() override {
    serials = {"COCKPIT-PANEL-0042", "SECOND"};
    Edits::BeforeFrame();
  }
};

}  // namespace
