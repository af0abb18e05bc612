// Testing the inputs of a whole cockpit, three simulated boards, with real key events from the
// X server (XTest, real keycodes): every board read, the board and input named, the key slots
// ticked off and counted, and the keys the boards share marked.
#include <gtk/gtk.h>
#include <wx/tooltip.h>

#include <memory>
#include <string>
#include <vector>

#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "files/config_file.h"
#include "files/frame_file_dialogs.h"
#include "files/name_store.h"
#include "frame/gtk_style.h"
#include "model/frame_config_image_state.h"
#include "screen_shot.h"
#include "support/temp_dir.h"
#include "support/test_images.h"
#include "x_keys_test.h"

namespace {

using namespace rvx51;

constexpr unsigned kLeftCtrl = XKeyboard::Code(KEY_LEFTCTRL), kLeftShift = XKeyboard::Code(KEY_LEFTSHIFT),
                   kF5 = XKeyboard::Code(KEY_F5), kF6 = XKeyboard::Code(KEY_F6), kF7 = XKeyboard::Code(KEY_F7),
                   kQ = XKeyboard::Code(KEY_Q);

const auto* const kUkLayout = ::testing::AddGlobalTestEnvironment(new LayoutForTheRun("gb"));

// Slots: channel 3 A UP or ON = 2, channel 7 B UP or ON = 38, channel 5 D ON = 68,
// switch 2 UP or ON = 97, switch 4 UP or ON = 99.
using test::KeyAt;
using test::PanelImage;

// PEDESTAL and OVERHEAD both send ctl+F5, OVERHEAD and GLARESHIELD shft+Q; GLARESHIELD, the
// board selected at start-up, sends the board's default keys on page 1 (its F7 is not sent).
class CockpitFrame : public FrameTest {
 protected:
  void BeforeFrame() override {
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);  // the backups of a Store
    auto backend = std::make_unique<SimulatedBackend>();
    const struct {
      const char* serial;
      ConfigImage image;
    } boards[] = {
        {"PEDESTAL", PanelImage({{2, 0x01, 0x3E}, {38, 0x00, 0x3F}})},
        {"OVERHEAD", PanelImage({{68, 0x01, 0x3E}, {99, 0x02, 0x14}})},
        {"GLARESHIELD", PanelImage({{2, 0x00, 0x40}, {97, 0x02, 0x14}}, 1)},
    };
    for (const auto& b : boards) {
      auto board = std::make_shared<SimulatedBoard>();
      board->serial = b.serial;
      board->SetImage(b.image);
      backend->Add(board);
    }
    InstallBoardBackend(std::move(backend));
  }
  test::TempDir state;
};

class Cockpit : public WithXKeys<CockpitFrame> {
 protected:
  void Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
    TransfersDone(frame);
    Flush();
  }
  bool Ticked(int slot) {
    return gtk_style_context_has_class(gtk_widget_get_style_context(frame->KeyButtonOfSlot(slot)->GetHandle()),
                                       "tested");
  }
  std::string Tooltip(int slot) { return frame->KeyButtonOfSlot(slot)->GetToolTipText().utf8_string(); }
};

TEST_F(Cockpit, CheckAllBoardsMarksTheKeysOtherBoardsSend) {
  ClickButton(frame->WxButton3);  // Fetch: the pages show GLARESHIELD
  ASSERT_EQ(TheImage.usageId[97], 0x14);
  EXPECT_EQ(Tooltip(97), "Also sent by OVERHEAD switch 4 UP or ON") << "every board is read in the background";
  Menu(HID_TestFrm::ID_MENU_CHECKBOARDS);
  EXPECT_EQ(StatusText(frame), " 3 boards read");
  EXPECT_EQ(Tooltip(97), "Also sent by OVERHEAD switch 4 UP or ON");
  EXPECT_EQ(frame->Selection->GetStringSelection(), "GLARESHIELD") << "the selection stays";
  EXPECT_EQ(frame->SharedKey[97], true);
  EXPECT_EQ(frame->SharedKey[2], false) << "page 1 of the default key set is not sent";
  // Reading into memory leaves the pages alone.
  EXPECT_EQ(TheImage.usageId[68], 0);
}

// A combination captured that other inputs send already: the status names them at once, on the
// pages' own board and on the others read.
TEST_F(Cockpit, ACapturedKeyThatOtherInputsSendIsNamed) {
  ClickButton(frame->WxButton3);  // Fetch GLARESHIELD
  Menu(HID_TestFrm::ID_MENU_CHECKBOARDS);
  frame->Notebook1->SetSelection(1);
  ClickButton(frame->KeyButtonOfSlot(96));  // switch 1 UP or ON
  PressWith(kLeftCtrl, 0x11, kF5, 0x74);
  ASSERT_EQ(TheImage.usageId[96], 0x3E);
  EXPECT_EQ(StatusText(frame), " ctl+F5 is also sent by PEDESTAL channel 3 A UP or ON and OVERHEAD channel 5 D ON");
  ClickButton(frame->KeyButtonOfSlot(98));  // switch 3 UP or ON
  PressWith(kLeftShift, 0x10, kQ, 'Q');
  EXPECT_EQ(StatusText(frame), " shft+Q is also sent by switch 2 UP or ON and OVERHEAD switch 4 UP or ON")
      << "the pages' own input goes by the pages";
  ClickButton(frame->KeyButtonOfSlot(100));  // switch 5 UP or ON
  Press(kF6, 0x75);
  EXPECT_EQ(StatusText(frame), " F6 is also sent by PEDESTAL channel 7 B UP or ON");
  ClickButton(frame->KeyButtonOfSlot(100));
  Press(kF7, 0x76);
  EXPECT_EQ(StatusText(frame), "") << "GLARESHIELD's own F7 is on page 1, which its key set does not send";
}

// The pages never clash with their own board: the one they were read from, whichever board is
// selected since, or the one their file records; a file that records none says so.
TEST_F(Cockpit, ThePagesNeverClashWithTheirOwnBoard) {
  ClickButton(frame->WxButton3);  // Fetch GLARESHIELD
  Menu(HID_TestFrm::ID_MENU_CHECKBOARDS);
  Choose(frame->Selection, frame->Selection->FindString("PEDESTAL"));
  EXPECT_EQ(Tooltip(97), "Also sent by OVERHEAD switch 4 UP or ON") << "the pages are still GLARESHIELD's";

  const std::string recorded = state.File("recorded.xml"), bare = state.File("bare.xml");
  ASSERT_TRUE(SaveConfigFile(recorded, TheImage, NamedInputs{}, std::string("GLARESHIELD")).ok);
  ASSERT_TRUE(SaveConfigFile(bare, TheImage, NamedInputs{}).ok);
  const auto load = [&](const std::string& path) {
    ShowFileDialog() = [path](wxFileDialog&) -> std::optional<wxString> { return wxString(path); };
    ClickButton(frame->WxButton2);
  };
  load(recorded);
  EXPECT_EQ(Tooltip(97), "Also sent by OVERHEAD switch 4 UP or ON") << "the file records GLARESHIELD";
  load(bare);
  EXPECT_EQ(
      Tooltip(97),
      "Also sent by OVERHEAD switch 4 UP or ON and GLARESHIELD switch 2 UP or ON (the pages' own board is unknown)");
}

TEST_F(Cockpit, TestInputsNamesTheBoardAndTicksOffWhatArrived) {
  ClickButton(frame->WxButton3);
  ClickTestInputs();
  EXPECT_EQ(StatusText(frame), " Test: press an input on the board (3 boards read)");
  Menu(HID_TestFrm::ID_MENU_TESTED);
  EXPECT_EQ(StatusText(frame),
            " PEDESTAL: 0 of 2 key slots in use tested; OVERHEAD: 0 of 2 key slots in use tested; GLARESHIELD: 0 of 1 "
            "key slots in use tested; page 1 of GLARESHIELD sends the board's default keys");

  const struct {
    const char* what;
    unsigned modifierKey;  // 0: none
    Byte modifierVirtualKey;
    unsigned key;
    Byte virtualKey;
    const char* status;
  } cases[] = {
      {"two other boards", kLeftCtrl, 0x11, kF5, 0x74,
       " Test: ctl+F5 is sent by PEDESTAL channel 3 A UP or ON and OVERHEAD channel 5 D ON"},
      {"the selected board and another", kLeftShift, 0x10, kQ, 'Q',
       " Test: shft+Q is sent by OVERHEAD switch 4 UP or ON and GLARESHIELD switch 2 UP or ON"},
      {"page 1 of the default key set", 0, 0, kF7, 0x76,
       " Test: no board sends F7; page 1 of GLARESHIELD sends the board's default keys"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.modifierKey != 0)
      PressWith(c.modifierKey, c.modifierVirtualKey, c.key, c.virtualKey);
    else
      Press(c.key, c.virtualKey);
    EXPECT_EQ(StatusText(frame), c.status);
  }
  EXPECT_TRUE(Ticked(97)) << "ticked off on the selected board's page";
  EXPECT_FALSE(Ticked(2)) << "page 1 of GLARESHIELD is never ticked";
  EXPECT_FALSE(Ticked(68)) << "OVERHEAD's slot, not the pages'";
  Menu(HID_TestFrm::ID_MENU_TESTED);
  EXPECT_EQ(StatusText(frame),
            " PEDESTAL: 1 of 2 key slots in use tested; OVERHEAD: 2 of 2 key slots in use tested; GLARESHIELD: 1 of 1 "
            "key slots in use tested; page 1 of GLARESHIELD sends the board's default keys");

  // The pages changed but not stored: the board still sends what it holds.
  ClickButton(frame->WxButton71);  // the own keys on page 1 of the pages only
  PressWith(kLeftShift, 0x10, kQ, 'Q');
  EXPECT_EQ(StatusText(frame),
            " Test: shft+Q is sent by OVERHEAD switch 4 UP or ON and GLARESHIELD switch 2 UP or ON (the pages are not "
            "stored yet: the board sends what it holds)");
  Press(kF6, 0x75);
  EXPECT_EQ(StatusText(frame),
            " Test: F6 is sent by PEDESTAL channel 7 B UP or ON (the pages are not stored yet: the board sends what it "
            "holds)");
  EXPECT_FALSE(Ticked(2)) << "the pages' F7 was never sent";
  // Stored while testing: the board now sends the pages' own keys on page 1.
  ClickButton(frame->WxButton1);
  ASSERT_EQ(StatusText(frame).rfind(" Configuration download complete", 0), 0u) << StatusText(frame);
  Press(kF7, 0x76);
  EXPECT_EQ(StatusText(frame), " Test: F7 is sent by GLARESHIELD channel 3 A UP or ON");
  EXPECT_TRUE(Ticked(2));

  // Ending keeps the count and hides the ticks; a new test clears them.
  ClickTestInputs();
  EXPECT_FALSE(Ticked(97));
  Menu(HID_TestFrm::ID_MENU_TESTED);
  EXPECT_EQ(StatusText(frame).substr(0, 80),
            std::string(" PEDESTAL: 2 of 2 key slots in use tested; OVERHEAD: 2 of 2 key slots in use tested;")
                .substr(0, 80));
  ClickTestInputs();
  Menu(HID_TestFrm::ID_MENU_TESTED);
  EXPECT_EQ(StatusText(frame).substr(0, 42), " PEDESTAL: 0 of 2 key slots in use tested;");
  EXPECT_FALSE(Ticked(97));
}

// The tick is a border of its own colour, drawn around the button, readable against the
// theme's button in the light and the dark theme alike.
TEST_F(Cockpit, TheTickIsDrawn) {
  wxInitAllImageHandlers();
  ClickButton(frame->WxButton3);
  ClickTestInputs();
  frame->Notebook1->SetSelection(1);
  Flush();
  wxButton* button = frame->KeyButtonOfSlot(97);
  const wxRect rect = button->GetScreenRect();
  const auto borderPixels = [&](const ScreenShot& screen) {
    int count = 0;
    screen.ForEachPixel(rect, [&](const wxColour& pixel) {
      const int distance = std::abs(pixel.Red() - kTestedBorder.Red()) +
                           std::abs(pixel.Green() - kTestedBorder.Green()) +
                           std::abs(pixel.Blue() - kTestedBorder.Blue());
      if (distance < 40) ++count;
    });
    return count;
  };
  const ScreenShot before;
  ASSERT_TRUE(before.Loaded()) << "import (imagemagick) could not take the screen";
  EXPECT_EQ(borderPixels(before), 0);
  PressWith(kLeftShift, 0x10, kQ, 'Q');
  Press(kF6, 0x75);  // moves the test highlight off the button: the border alone stays
  ASSERT_TRUE(WaitUntil([&] { return borderPixels(ScreenShot()) > 0; })) << "no border drawn";
  const ScreenShot after;
  if (const char* dir = std::getenv("RVX51_SCREENSHOTS"))
    after.Image().SaveFile(wxString(dir) + "/cockpit-tested" + (std::getenv("GTK_THEME") ? "-dark" : "") + ".png",
                           wxBITMAP_TYPE_PNG);
  EXPECT_GE(borderPixels(after), 2 * (rect.width + rect.height)) << "all around the button";
  const Drawn drawn = DrawnColours(after, rect);
  SCOPED_TRACE(testing::Message() << "button " << drawn.background.GetAsString(wxC2S_HTML_SYNTAX));
  EXPECT_GE(Contrast(kTestedBorder, drawn.background), 3.0);
  EXPECT_GE(Contrast(drawn.text, drawn.background), 4.5) << "the key text reads as before";
}

// Names this PC keeps for OVERHEAD and GLARESHIELD. Every board's inputs go by the names kept for
// it, but those of the board the pages were read from, which go by the pages' names.
class NamedCockpit : public Cockpit {
 protected:
  void BeforeFrame() override {
    if (const char* before = std::getenv("XDG_DATA_HOME")) dataBefore = before;
    ::setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    const auto keep = [](const char* serial, BoardInput input, const char* name) {
      NamedInputs names;
      names.Set(input, name);
      ASSERT_TRUE(KeepBoardNames(std::string(serial), InitialImage(), names).ok) << serial;
    };
    keep("OVERHEAD", {4, INPUT_L}, "Flaps");
    keep("GLARESHIELD", {2, INPUT_L}, "Gear kept");
    Cockpit::BeforeFrame();
    savedFiles = ShowFileDialog();
  }
  void TearDown() override {
    Cockpit::TearDown();
    ShowFileDialog() = savedFiles;
    ::setenv("XDG_DATA_HOME", dataBefore.c_str(), 1);
  }
  test::TempDir data, files;
  std::string dataBefore;
  FileDialogAnswer savedFiles;
};

TEST_F(NamedCockpit, InputsGoByTheirBoardsNamesAndThePagesBoardsByThePages) {
  ClickButton(frame->WxButton3);  // Fetch GLARESHIELD, with the names kept for it
  ASSERT_EQ(TheNames.Of({2, INPUT_L}), "Gear kept");
  frame->NameField({2, INPUT_L})->SetValue("Gear");
  Menu(HID_TestFrm::ID_MENU_CHECKBOARDS);
  EXPECT_EQ(Tooltip(97), "Gear: switch 2 UP or ON\nAlso sent by OVERHEAD Flaps (switch 4 UP or ON)");
  ClickTestInputs();
  PressWith(kLeftShift, 0x10, kQ, 'Q');
  EXPECT_EQ(StatusText(frame),
            " Test: shft+Q is sent by OVERHEAD Flaps (switch 4 UP or ON) and GLARESHIELD Gear (switch 2 UP or ON)");
  ClickTestInputs();

  // Loaded from a file, the pages no longer stand for GLARESHIELD: its inputs go by its own names.
  NamedInputs fileNames;
  fileNames.Set({2, INPUT_L}, "File gear");
  // Saved from GLARESHIELD's pages, the file records it.
  ASSERT_TRUE(SaveConfigFile(files.File("panel.xml"), TheImage, fileNames, std::string("GLARESHIELD")).ok);
  ShowFileDialog() = [this](wxFileDialog&) -> std::optional<wxString> { return wxString(files.File("panel.xml")); };
  ClickButton(frame->WxButton2);
  ASSERT_EQ(TheNames, fileNames);
  EXPECT_EQ(Tooltip(97), "File gear: switch 2 UP or ON\nAlso sent by OVERHEAD Flaps (switch 4 UP or ON)");
  ClickTestInputs();
  PressWith(kLeftShift, 0x10, kQ, 'Q');
  EXPECT_EQ(
      StatusText(frame),
      " Test: shft+Q is sent by OVERHEAD Flaps (switch 4 UP or ON) and GLARESHIELD Gear kept (switch 2 UP or ON)");
}

}  // namespace
