// "Save", "Load" and Export assignments with the dialogs answered by the test.
#include <wx/dir.h>
#include <wx/filename.h>

#include <fstream>
#include <sstream>

#include "edits_harness.h"
#include "files/config_file.h"
#include "files/frame_file_dialogs.h"
#include "model/frame_config_image_state.h"
#include "support/temp_dir.h"
#include "support/test_images.h"
#include "window_harness.h"

namespace {

std::string ReadText(const wxString& path) { return rvx51::test::ReadText(path.ToStdString()); }

class Files : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    folder = wxFileName::CreateTempFileName("rvx51-window");
    wxRemoveFile(folder);
    wxFileName::Mkdir(folder);
    saved = ShowFileDialog();
  }
  void TearDown() override {
    ShowFileDialog() = saved;
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    FrameTest::TearDown();
  }
  void Answer(std::optional<wxString> path) {
    ShowFileDialog() = [this, path = std::move(path)](wxFileDialog& dialog) {
      offered = dialog.GetFilename();
      return path;
    };
  }
  wxString Path(const char* name) { return folder + "/" + name; }

  wxString folder;
  wxString offered;
  FileDialogAnswer saved;
};

TEST_F(Files, LoadThenSaveWritesTheFileLoaded) {
  const rvx51::ConfigImage image = rvx51::test::RandomImage(7);
  ASSERT_TRUE(rvx51::SaveConfigFile(Path("in.xml").ToStdString(), image).ok);
  Answer(Path("in.xml"));
  ClickButton(frame->WxButton2);
  EXPECT_EQ(StatusText(frame), " Configuration file successfully loaded");
  EXPECT_EQ(TheImage, image);
  EXPECT_EQ(frame->WxStaticText6->GetLabel(), rvx51::FirmwareText(image));

  Answer(Path("out.xml"));
  ClickButton(frame->WxButton6);
  EXPECT_EQ(StatusText(frame), " Configuration file saved");
  EXPECT_EQ(offered, "in.xml") << "the file the pages came from";
  EXPECT_EQ(ReadText(Path("out.xml")), ReadText(Path("in.xml")));
  EXPECT_EQ(TheImage, image) << "showing the image changed it";
}

TEST_F(Files, AFailedLoadChangesNeitherImageNorPages) {
  Choose(frame->WxChoice1, 2);
  frame->WxEdit1->SetValue("33");
  const rvx51::ConfigImage before = TheImage;
  {
    std::ofstream bad(Path("bad.xml").ToStdString());
    bad << "<Arrays><Configuration><c0>17</c0></Configuration></Arrays>";
  }
  Answer(Path("bad.xml"));
  ClickButton(frame->WxButton2);
  EXPECT_EQ(StatusText(frame), " Incorrect number of elements in node 'Configuration'");
  EXPECT_EQ(TheImage, before);
  EXPECT_EQ(frame->WxChoice1->GetSelection(), 2);
  EXPECT_EQ(frame->WxEdit1->GetValue(), "33");

  // The reason follows the text, as the command line gives it; a value's text cut inside a
  // character still shows, its bytes escaped.
  rvx51::ConfigImage image = before;
  image.configuration[4] = 17;
  ASSERT_TRUE(rvx51::SaveConfigFile(Path("c4.xml").ToStdString(), image).ok);
  const std::string text = ReadText(Path("c4.xml"));
  const auto withC4 = [&](const char* name, const std::string& value) {
    std::string changed = text;
    changed.replace(changed.find("<c4>17</c4>"), 11, "<c4>" + value + "</c4>");
    std::ofstream(Path(name).ToStdString()) << changed;
  };
  withC4("300.xml", "300");
  withC4("cut.xml", "1234567890123456789\xC3\xA9");
  const struct {
    const char* file;
    const char* status;
    bool whole;  // else the status begins so
  } cases[] = {
      {"missing.xml", " Can't load file: No such file or directory", true},
      {"300.xml", " Can't load file: element c4 holds \"300\", not a number from 0 to 255", true},
      {"cut.xml", " Can't load file: element c4 holds \"1234567890123456789", false},
  };
  for (const auto& c : cases) {
    Answer(Path(c.file));
    ClickButton(frame->WxButton2);
    if (c.whole) {
      EXPECT_EQ(StatusText(frame), c.status);
    } else {
      EXPECT_TRUE(wxString::FromUTF8(StatusText(frame)).StartsWith(wxString::FromUTF8(c.status))) << StatusText(frame);
    }
    EXPECT_EQ(TheImage, before);
  }
}

TEST_F(Files, CancelledDialogsChangeNothing) {
  const rvx51::ConfigImage before = TheImage;
  Answer(std::nullopt);
  ClickButton(frame->WxButton6);
  EXPECT_EQ(StatusText(frame), " Save File Aborted");
  ClickButton(frame->WxButton2);
  EXPECT_EQ(StatusText(frame), " Load File Aborted");
  EXPECT_EQ(TheImage, before);
  wxArrayString files;
  EXPECT_EQ(wxDir::GetAllFiles(folder, &files), 0u);
}

TEST_F(Files, AFailedSaveSaysWhy) {
  wxFileName::Mkdir(Path("taken.xml"));
  Answer(Path("taken.xml"));  // a folder is no file to replace
  ClickButton(frame->WxButton6);
  EXPECT_EQ(StatusText(frame), " Can't save file: Is a directory");
  Answer(Path("no-such-folder/panel.xml"));
  ClickButton(frame->WxButton6);
  EXPECT_EQ(StatusText(frame), " Can't save file: No such file or directory");
}

TEST_F(Files, ARejectedFieldBlocksSave) {
  Answer(Path("blocked.xml"));
  for (const char* text : {"1", "10", "101"}) frame->WxEdit3->SetValue(text);
  frame->SetStatus("something else");
  frame->Notebook1->SetSelection(1);
  ClickButton(frame->WxButton6);
  EXPECT_EQ(StatusText(frame), " Not saved: Rate must be 1 ... 100");
  EXPECT_EQ(frame->Notebook1->GetSelection(), 2) << "the field's page is shown";
  EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == frame->WxEdit3; })) << "the focus is in the field";
  EXPECT_FALSE(wxFileExists(Path("blocked.xml")));
  EXPECT_EQ(offered, "") << "no dialog while a field is rejected";
  frame->WxEdit3->SetValue("99");
  EXPECT_EQ(StatusText(frame), "") << "the refusal no longer applies";
  ClickButton(frame->WxButton6);
  EXPECT_EQ(StatusText(frame), " Configuration file saved");
  EXPECT_TRUE(wxFileExists(Path("blocked.xml")));
}

}  // namespace

// The file dialogs of Save and Export assignments, on the frame the editing tests use.
namespace {

// Save and Export assignments add their extension to a name typed without one, and ask before
// replacing a file of that name: the file dialog asked about the name as typed only.
TEST_F(Edits, SaveAndExportAddTheirExtensionAndAskBeforeReplacing) {
  const struct {
    int item;
    const char* file;         // under the name typed, "mypanel"
    const char* dialog;       // the file dialog's title, which the question takes
    const char* done;         // the status once written
    const char* declined;     // the status once replacing is declined; nullptr: as it was
    const char* windowTitle;  // after the first write; nullptr: not the window's source
    const char* typed;        // a name typed with an extension
  } cases[] = {
      {wxID_SAVE, "mypanel.xml", "Save configuration", " Configuration file saved", " Save File Aborted",
       "mypanel.xml - RVX51 Configuration Utility", "panel.cfg"},
      {HID_TestFrm::ID_MENU_EXPORT, "mypanel.html", "Export assignments", " Assignments exported", nullptr, nullptr,
       "sheet.htm"},
  };
  int function = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    questions.clear();
    questionTitles.clear();
    fileAnswer = Path("mypanel");
    ASSERT_TRUE(ChooseItem(c.item));
    EXPECT_EQ(StatusText(frame), c.done);
    EXPECT_TRUE(wxFileExists(Path(c.file)));
    EXPECT_FALSE(wxFileExists(Path("mypanel")));
    EXPECT_TRUE(questions.empty());
    if (c.windowTitle != nullptr) {
      EXPECT_EQ(Title(frame), c.windowTitle);
    }

    Choose(frame->FunctionChoice(1), ++function);
    const std::string written = test::ReadText(Path(c.file).ToStdString());
    frame->SetStatus("before");
    messageAnswer = wxID_NO;
    ASSERT_TRUE(ChooseItem(c.item));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], wxString::Format("A file named \"%s\" already exists. Do you want to replace it?", c.file));
    EXPECT_EQ(questionTitles[0], c.dialog);
    EXPECT_EQ(StatusText(frame), c.declined != nullptr ? c.declined : " before");
    EXPECT_EQ(test::ReadText(Path(c.file).ToStdString()), written);

    messageAnswer = wxID_YES;
    ASSERT_TRUE(ChooseItem(c.item));
    EXPECT_EQ(StatusText(frame), c.done);
    EXPECT_NE(test::ReadText(Path(c.file).ToStdString()), written);

    // A name with an extension is written as typed; the dialog asked about it already.
    fileAnswer = Path(c.typed);
    ASSERT_TRUE(ChooseItem(c.item));
    EXPECT_TRUE(wxFileExists(Path(c.typed)));
    EXPECT_EQ(questions.size(), 2u);
  }
}

TEST_F(Edits, BothDialogsOpenInTheFolderUsedLast) {
  fileAnswer = Path("a.xml");
  ClickButton(frame->WxButton6);
  ClickButton(frame->WxButton2);
  test::TempDir other;
  fileAnswer = wxString(other.Path().string()) + "/b.xml";
  ClickButton(frame->WxButton2);  // fails to load, but the folder was used
  ClickButton(frame->WxButton6);
  ASSERT_EQ(dialogs.size(), 4u);
  EXPECT_EQ(dialogs[0], "Save configuration");
  EXPECT_EQ(dialogs[1], "Load configuration");
  EXPECT_EQ(folders[1], wxString(folder.Path().string()));
  EXPECT_EQ(folders[2], wxString(folder.Path().string()));
  EXPECT_EQ(folders[3], wxString(other.Path().string()));
}

// File -> Export assignments writes the sheet rvx51-cli show --format=html makes, for the pages.
TEST_F(OneBoardEdits, ExportAssignmentsWritesTheSheetOfThePages) {
  fileAnswer = Path("sheet.html");
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_EXPORT));
  EXPECT_EQ(names.back(), "PEDESTAL-assignments.html") << "named after the title's source";
  EXPECT_EQ(StatusText(frame), " Assignments exported");
  const std::string sheet = rvx51::test::ReadText(Path("sheet.html").utf8_string());
  EXPECT_NE(sheet.find("<h1>PEDESTAL</h1>"), std::string::npos);
  EXPECT_NE(sheet.find("<table class=\"channels\">"), std::string::npos);
  fileAnswer = Path("no-such-folder/sheet.html");
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_EXPORT));
  EXPECT_EQ(StatusText(frame), " Can't export assignments: No such file or directory");
  EXPECT_FALSE(wxFileExists(Path("no-such-folder/sheet.html")));
}

// Save offers the serial number of the board the pages were read from as the file's name, as the
// list shows it (15 characters); choosing another board without a Fetch changes nothing of it.
TEST_F(LongSerialEdits, SaveOffersTheSerialOfTheBoardThePagesWereReadFrom) {
  const struct {
    int entry;
    bool fetch;
    const char* offered;
  } picks[] = {{0, false, "SECOND"}, {0, true, "COCKPIT-PANEL-0"}, {1, false, "COCKPIT-PANEL-0"}, {1, true, "SECOND"}};
  for (const auto& pick : picks) {
    SCOPED_TRACE(pick.offered);
    Choose(frame->Selection, pick.entry);
    if (pick.fetch) ClickButton(frame->WxButton3);
    names.clear();
    fileAnswer = std::nullopt;
    ClickButton(frame->WxButton6);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], pick.offered);
    EXPECT_EQ(StatusText(frame), " Save File Aborted");
  }
}

}  // namespace
