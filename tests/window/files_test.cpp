// "Save" and "Load" with the dialogs answered by the test.
#include <wx/dir.h>
#include <wx/filename.h>

#include <fstream>
#include <sstream>

#include "files/config_file.h"
#include "files/frame_file_dialogs.h"
#include "model/frame_image_state.h"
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
    ShowFileDialog() = [this, path](wxFileDialog& dialog) {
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
  EXPECT_EQ(offered, "") << "no board opened: no serial number to offer";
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
