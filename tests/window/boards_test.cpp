// The window over simulated boards: start-up, Enumerate, selection, Fetch and Store.
#include <random>

#include "device/frame_device_state.h"
#include "device/simulated_board.h"
#include "model/image_state.h"
#include "window_harness.h"

namespace {

using namespace rvx51;

ConfigImage BoardImage(unsigned seed) {
  std::mt19937 random(seed);
  ConfigImage image;
  for (auto& b : image.configuration) b = random() & 0xFF;
  for (auto& b : image.modifier) b = random() & 0x07;
  for (auto& b : image.usageId) b = random() & 0x3F;
  image.configuration[0] = 0x11;  // encoder + pushbutton on channel 1
  image.configuration[45] = 1;
  image.configuration[46] = 31;
  image.configuration[47] = 20;
  return image;
}

std::shared_ptr<SimulatedBoard> Board(const wchar_t* serial, const ConfigImage& image) {
  auto board = std::make_shared<SimulatedBoard>();
  board->serial = serial;
  board->SetImage(image);
  return board;
}

class Boards : public FrameTest {
 protected:
  void BeforeFrame() override {
    auto backend = std::make_unique<SimulatedBackend>();
    for (auto& board : boards) backend->Add(board);
    InstallBoardBackend(std::move(backend));
  }
  std::vector<std::shared_ptr<SimulatedBoard>> boards;
};

class OneBoard : public Boards {
 protected:
  void SetUp() override {
    boards = {Board(L"RVX-0001", BoardImage(1))};
    Boards::SetUp();
  }
};

class TwoBoards : public Boards {
 protected:
  void SetUp() override {
    boards = {Board(L"FIRST", BoardImage(1)), Board(L"SECOND", BoardImage(2))};
    Boards::SetUp();
  }
};

TEST_F(OneBoard, StartUpReadsAndShowsTheBoard) {
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_EQ(TheImage, BoardImage(1));
  ASSERT_EQ(frame->Selection->GetCount(), 1u);
  EXPECT_EQ(frame->Selection->GetString(0), "RVX-0001");
  EXPECT_EQ(frame->Selection->GetSelection(), 0);
  EXPECT_TRUE(frame->WxButton1->IsEnabled());
  EXPECT_TRUE(frame->WxButton3->IsEnabled());
  EXPECT_EQ(frame->WxStaticText6->GetLabel(), "3.1.2.0");
  EXPECT_EQ(frame->WxChoice1->GetSelection(), 2);
  EXPECT_TRUE(frame->WxCheckBox33->GetValue());
  EXPECT_TRUE(frame->WxTimer1->IsRunning());
}

TEST_F(OneBoard, StoreSendsTheEditsAndFetchReadsThemBack) {
  Choose(frame->WxChoice2, 4);
  SetCheck(frame->WxCheckBox97, true);
  const ConfigImage edited = TheImage;
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  ConfigImage onBoard = edited;
  onBoard.configuration[46] = 31;  // the board keeps its own firmware version
  onBoard.configuration[47] = 20;
  EXPECT_EQ(boards[0]->Image(), onBoard);

  TheImage = InitialImage();
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_EQ(TheImage, onBoard);
  EXPECT_EQ(frame->WxChoice2->GetSelection(), 4);
}

TEST_F(OneBoard, AFailedReadChangesNothingButStillShowsTheImage) {
  Choose(frame->WxChoice3, 1);
  const ConfigImage before = TheImage;
  boards[0]->SetImage(BoardImage(9));
  boards[0]->readFaults[5] = Fault::Short;
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload failed");
  EXPECT_EQ(TheImage, before);
  EXPECT_EQ(frame->WxChoice3->GetSelection(), 1);
}

TEST_F(OneBoard, AFailedWriteIsReported) {
  boards[0]->writeFaults[7] = Fault::Fail;
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Board did not answer: configuration download failed");
  boards[0]->writeFaults[7] = Fault::Short;
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Configuration download failed");
}

TEST_F(OneBoard, EnumerateKeepsImageAndPages) {
  Choose(frame->WxChoice4, 5);
  const ConfigImage before = TheImage;
  ClickButton(frame->WxButton5);
  EXPECT_EQ(StatusText(frame), " 1 device present");
  EXPECT_EQ(TheImage, before);
  EXPECT_EQ(frame->WxChoice4->GetSelection(), 5);

  boards[0]->present = false;
  ClickButton(frame->WxButton5);
  EXPECT_EQ(StatusText(frame), " No device(s) present");
  EXPECT_EQ(frame->Selection->GetCount(), 0u);
  EXPECT_FALSE(frame->WxButton1->IsEnabled());
  EXPECT_FALSE(frame->WxButton3->IsEnabled());
  EXPECT_EQ(boards[0]->openHandles, 0);
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " No device(s) present");
  EXPECT_EQ(TheImage, before);
}

TEST_F(OneBoard, UnpluggedBeforeFetch) {
  const ConfigImage before = TheImage;
  boards[0]->present = false;
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload failed");
  EXPECT_EQ(TheImage, before);
}

TEST_F(OneBoard, ShutdownClosesTheBoard) {
  EXPECT_EQ(boards[0]->openHandles, 1);
  ClickButton(frame->WxButton4);
  Flush();
  frame = nullptr;
  EXPECT_EQ(boards[0]->openHandles, 0);
}

TEST_F(OneBoard, SaveOffersTheSerialNumber) {
  EXPECT_EQ(SerialText(), "RVX-0001");
}

TEST_F(TwoBoards, TheLastBoardIsSelectedAndSelectionSwitches) {
  EXPECT_EQ(TheImage, BoardImage(2));
  EXPECT_EQ(frame->Selection->GetSelection(), 1);
  EXPECT_EQ(boards[0]->openHandles + boards[1]->openHandles, 1);
  EXPECT_EQ(boards[1]->openHandles, 1);

  Choose(frame->Selection, 0);
  EXPECT_EQ(boards[0]->openHandles, 1);
  EXPECT_EQ(boards[1]->openHandles, 0);
  EXPECT_EQ(TheImage, BoardImage(2)) << "selecting reads nothing";
  ClickButton(frame->WxButton3);
  EXPECT_EQ(TheImage, BoardImage(1));
  EXPECT_EQ(SerialText(), "FIRST");

  boards[1]->present = false;
  Choose(frame->Selection, 1);
  EXPECT_EQ(StatusText(frame), " Selected board is no longer present");
  EXPECT_EQ(frame->Selection->GetSelection(), 0);
  EXPECT_EQ(boards[0]->openHandles, 1);
}

class DeniedBoard : public Boards {
 protected:
  void SetUp() override {
    boards = {Board(L"LOCKED", BoardImage(3))};
    boards[0]->accessDenied = true;
    Boards::SetUp();
  }
};

TEST_F(DeniedBoard, SaysWhyTheBoardIsMissing) {
  EXPECT_EQ(StatusText(frame), " Access to the board denied: see the udev rule in the README");
  EXPECT_FALSE(frame->WxButton3->IsEnabled());
}

}  // namespace
