#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/read_rounds.h"
#include "device/transfer_runner.h"

namespace rvx51 {
struct StoreRequest;
struct BoardRef;
}  // namespace rvx51
// A set's Store in progress, board by board (files/frame_config_sets.cpp).
struct SetStoreRun;
#include "frame/control_ids.h"
#include "frame/control_lists.h"
#include "keys/cockpit.h"
#include "model/board_inputs.h"
#include "model/config_image.h"
#include "model/result.h"

#define HID_TestFrm_STYLE (wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRAISED_BORDER)

class HID_TestFrm : public wxFrame {
 public:
  HID_TestFrm(wxWindow* parent, wxWindowID id = 1, const wxString& title = wxT("Encoder Board Configuration Tool"),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = HID_TestFrm_STYLE);
  ~HID_TestFrm() override;

  void CreateGUIControls();

  // Frame events
  void OnClose(wxCloseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void HID_TestFrmActivate(wxActivateEvent& event);
  // Shows the frame and queues the first activation's start-up, which runs once: from the
  // main loop or from the first activate event, whichever comes first.
  void ShowAndStart();
  void FirstActivation();
  void WxTimer1Timer0(wxTimerEvent& event);
  void Notebook1PageChanged(wxBookCtrlEvent& event);

  // Top strip
  void SelectionSelected(wxCommandEvent& event);
  void WxButton1Click(wxCommandEvent& event);
  void WxButton2Click(wxCommandEvent& event);
  void WxButton3Click(wxCommandEvent& event);
  void WxButton4Click(wxCommandEvent& event);
  void WxButton5Click(wxCommandEvent& event);
  void WxButton6Click(wxCommandEvent& event);
  void WxButton71Click(wxCommandEvent& event);

  // Menu bar: the items without a button of their own
  void CreateMenuBar();
  void FitToWorkArea();
  void UndoClick(wxCommandEvent& event);
  void RedoClick(wxCommandEvent& event);
  void ClearKeyClick(wxCommandEvent& event);
  void ChooseKeyClick(wxCommandEvent& event);
  void UserGuideClick(wxCommandEvent& event);
  void AboutClick(wxCommandEvent& event);
  void MenuOpened(wxMenuEvent& event);
  // Enables each item when its button is enabled, names the steps undo and redo would take.
  void ShowMenuState();
  void KeyButtonContextMenu(wxContextMenuEvent& event);
  void ChildFocused(wxChildFocusEvent& event);

  // Families: each handler forwards to its family's routine.
#define RVX51_DECLARE_KEY_HANDLER(n, suffix) void WxButton##n##suffix(wxCommandEvent& event);
  RVX51_KEY_BUTTONS(RVX51_DECLARE_KEY_HANDLER)
#undef RVX51_DECLARE_KEY_HANDLER
#define RVX51_DECLARE_CHECKBOX_HANDLER(n) void WxCheckBox##n##Click(wxCommandEvent& event);
  RVX51_BIT_CHECKBOXES(RVX51_DECLARE_CHECKBOX_HANDLER)
#undef RVX51_DECLARE_CHECKBOX_HANDLER
  void WxCheckBox33Click(wxCommandEvent& event);
#define RVX51_DECLARE_CHOICE_HANDLER(n) void WxChoice##n##Selected(wxCommandEvent& event);
  RVX51_FUNCTION_CHOICES(RVX51_DECLARE_CHOICE_HANDLER)
  RVX51_REDUCTION_CHOICES(RVX51_DECLARE_CHOICE_HANDLER)
  RVX51_SWITCH_CHOICES(RVX51_DECLARE_CHOICE_HANDLER)
#undef RVX51_DECLARE_CHOICE_HANDLER
  void WxEdit1Updated(wxCommandEvent& event);
  void WxEdit2Updated(wxCommandEvent& event);
  void WxEdit3Updated(wxCommandEvent& event);
#define RVX51_DECLARE_NAME_HANDLER(n) void WxEdit##n##Updated(wxCommandEvent& event);
  RVX51_NAME_FIELDS(RVX51_DECLARE_NAME_HANDLER)
#undef RVX51_DECLARE_NAME_HANDLER

  // Showing channels and switch inputs
#define RVX51_DECLARE_UPDATE_SELECTION(n) void UpdateSelection##n();
  RVX51_FUNCTION_CHOICES(RVX51_DECLARE_UPDATE_SELECTION)
  RVX51_SWITCH_CHOICES(RVX51_DECLARE_UPDATE_SELECTION)
#undef RVX51_DECLARE_UPDATE_SELECTION
  // Shows the whole image on the pages, and the names of its inputs on page 4.
  void UpdateButtons();
  void EnableButtons();
  void DisableButtons();
  void EnableAltButtons();
  void DisableAltButtons();
  void UpdateArrays();
  wxString GetKeyInfo(int keyIndex);
  // The function choice's item for a channel function code, -1 for none; page 1 shows the image through it.
  int Encoder(unsigned char code);

  // Boards. Enumeration and every transfer run on a worker: `then`, when given, runs on the
  // window's thread once the outcome has been shown.
  void HIDInit(const std::function<void()>& then = {});
  void ReadFeatureReports(const std::function<void()>& then = {});
  void FollowBoards();
  void ShowBoardList();
  // A Store's look at the board (when the window remembers what it held), then its write.
  void StoreStep(const rvx51::StoreRequest& request);
  void StoreNow(const rvx51::StoreRequest& request);
  // On activation after another program had the keyboard: has another program changed the board?
  void LookAtBoardAgain();
  // Start-up once the boards are listed, and once the first one is read.
  void StartWithBoards();
  void StartUpDone();

  // Transfers off the window's thread. While one runs, whatever would start another (or replace
  // the pages from a file) waits disabled; the pages stay open to reading and editing. After a
  // moment the status says what is going on (`doing`), with a Cancel beside it when
  // `cancelledText` says what a cancel leaves.
  template <class Outcome>
  void StartTransfer(std::function<wxString()> doing, const char* cancelledText,
                     std::function<Outcome(rvx51::TransferToken&)> work,
                     std::function<void(Outcome&, bool cancelled)> apply) {
    const bool started =
        Transfers->Start<Outcome>(std::move(work), [this, apply = std::move(apply)](Outcome& outcome, bool cancelled) {
          if (WxTimer1 == nullptr) return;  // shut down already
          TransferDone();
          if (CloseWhenDone) {
            CloseIfIdle();
            return;
          }
          apply(outcome, cancelled);
          BeginQuietRound();
        });
    if (started) TransferStarted(std::move(doing), cancelledText);
  }
  // A transfer over every board attached, which opens them: begun once no background round
  // holds them (WhenBoardsFree).
  template <class Outcome>
  void StartCockpitTransfer(std::function<wxString()> doing, const char* cancelledText,
                            std::function<Outcome(rvx51::TransferToken&)> work,
                            std::function<void(Outcome&, bool cancelled)> apply) {
    WhenBoardsFree([=, this] { StartTransfer<Outcome>(doing, cancelledText, work, apply); });
  }
  void TransferStarted(std::function<wxString()> doing, const char* cancelledText);
  void TransferDone();
  // Enables what starts a transfer, or loads or saves, as the board list and the transfer allow.
  void ShowTransferState();
  void TransferTimerTick(wxTimerEvent& event);
  void CancelTransferClick(wxCommandEvent& event);
  // Stops the running transfer if it has written nothing; false when none can be cancelled.
  bool CancelTransfer();
  void PlaceCancelButton();
  // Every board attached read in the background after start-up, each Store and Fetch and each
  // change of the board list, for the marks of keys other boards send (see frame_quiet_reads).
  // A reason to read asks for a round; one begins once the person's transfers let it.
  void AskQuietRound();
  void BeginQuietRound();
  // Runs `action` once no background round holds the boards (see there).
  void WhenBoardsFree(std::function<void()> action);
  // Shuts down once neither a transfer nor a background read runs.
  void CloseIfIdle();

  // The family routines the generated handlers forward to.
  void KeyButtonClicked(int slot);
  void BitCheckBoxClicked(int member);
  void FunctionChoiceSelected(int channel);
  void ReductionChoiceSelected(int channel);
  void SwitchChoiceSelected(int input);
  void ShowChannel(int channel);
  void ShowSwitchInput(int input);
  void TextFieldUpdated(int field);
  // A name typed into the field of input `index` (InputIndex): cleaned, kept in TheNames as one
  // step per field, and shown wherever the window names that input.
  void NameFieldUpdated(int index);
  // The names page as TheNames has them, each field's tooltip saying what its input does now.
  void ShowNames();
  // Beside each name, what its input does now: the field's tooltip and the text after it, the
  // field dimmed when the input is not in use, and each row's channel function.
  void ShowNameTooltips();
  // The names page's heading: whose inputs it names, from the pages' origin.
  void ShowNamesHeading();
  // A number field shows the value the image holds, unmarked.
  void ShowStoredNumber(int number);
  // Escape or Ctrl+Z in the focused number field while it shows a text that is not taken.
  bool PutBackRejectedField(const wxKeyEvent& event);
  // The range text of the first number field showing a text that is not taken, if any.
  const char* RejectedFieldText() const;
  // Store and Save write nothing while a field shows a value that was not taken: its page and
  // the field are shown and the status bar says what was refused (`refused`) and why.
  bool BlockedByRejectedField(const char* refused);
  void ShowKeySetToggle(bool defaultSet, const wxString& label);
  bool KeyButtonArmed(int slot) const;
  static bool KeyTextFits(const wxButton* button, const wxString& text, const wxFont& font);

  // Testing the inputs, and the marks of combinations that several inputs send.
  void AddTestInputsButton();
  void TestInputsClicked(wxCommandEvent& event);
  void ExportAssignmentsClick(wxCommandEvent& event);
  void ExportSetSheetClick(wxCommandEvent& event);
  // The Cockpit menu's sets: every board attached saved as a set, a set stored to them after a
  // preview (board by board, each on a worker), what storing one would change.
  void SaveCockpitAsSetClick(wxCommandEvent& event);
  void StoreSetClick(wxCommandEvent& event);
  void CompareWithSetClick(wxCommandEvent& event);
  void StoreSetBoard(const std::shared_ptr<SetStoreRun>& run);
  void SetBoardFailed(const std::shared_ptr<SetStoreRun>& run, const std::string& board, const rvx51::Result& why);
  void PutBackSetBoard(const std::shared_ptr<SetStoreRun>& run);
  void EndSetStore(const SetStoreRun& run, const std::string& text);
  // After a set's Store wrote `board`: the pages, when they show it, reload what it holds as one step.
  void BoardOfPagesStored(const rvx51::BoardRef& board, const rvx51::ConfigImage& image,
                          const std::optional<rvx51::NamedInputs>& names, const wxString& source);
  void CheckAllBoardsClick(wxCommandEvent& event);
  void TestedInputsClick(wxCommandEvent& event);
  // Reads every board attached into BoardsRead (not onto the pages) and marks the keys they share.
  void CheckAllBoards(const std::function<void(const rvx51::Result&, bool cancelled)>& then);
  // BoardsRead's place of the board selected, whose pages the window shows; -1 when not read.
  int PagesBoard() const;
  // The board read that the pages' configuration is of, so that it never clashes with itself: the
  // board they were read from, or the one their file records; -1 when that is unknown (a file
  // without a record) or not read. Before any read or load, the selected board.
  int OwnBoardRead() const;
  // BoardsRead with the inputs of the board the pages were read from named as the pages name them.
  rvx51::Cockpit NamedBoardsRead() const;
  // After a Fetch or a Store: the selected board, if read, holds the image now.
  void NoteBoardHolds(const rvx51::ConfigImage& image);
  // Turns testing on or off; the toggle button and the menu item both come here.
  void SetTesting(bool on);
  // One combination pressed while testing: highlight and name the inputs that send it.
  void TestInput(rvx51::Byte modifier, rvx51::Byte usageId, const wxString& keyText);
  // After every change of the image that may change a slot's combination or its use, and of the
  // names: the key buttons' marks and tooltips, and the name fields' tooltips.
  void ShowSharedKeys();
  // A key button's colours: armed, else highlighted by the last test input, else marked as shared.
  void ShowKeyLook(int slot);

  // Controls by family position, for the routines above and for tests.
  wxButton* KeyButtonOfSlot(int slot) const;
  wxChoice* FunctionChoice(int channel) const;
  wxChoice* ReductionChoice(int channel) const;
  wxChoice* SwitchChoice(int input) const;
  wxCheckBox* BitCheckBox(int member) const;
  wxTextCtrl* TextField(int field) const;
  wxTextCtrl* NameField(rvx51::BoardInput input) const;
  wxStaticText* InputUseLabel(rvx51::BoardInput input) const;
  wxStaticText* RowFunctionLabel(int channel) const;

  // Undo and redo, and whether the pages hold changes kept nowhere else.
  void RecordStep(const std::string& name, int page, int run = 0);
  // A Fetch's or a Load's step, which an undo takes back with the title it replaced.
  void RecordReadStep(const std::string& name);
  void ShowHistoryMove(bool undo);
  // The image and TheNames are kept in `source` now; or the image with `names`, those the source
  // holds, when they are not the pages' names.
  void KeepImage(const wxString& source);
  void KeepImage(const wxString& source, const rvx51::NamedInputs& names);
  bool ImageKept() const;
  void ShowEditState();

  // Key slots: disarming every key button, clearing a slot.
  void Disarm();
  void ClearKey(int slot);
  // The slot Edit > Clear key clears: the armed one, else the focused key button's; -1 for none.
  int ClearKeySlot() const;
  // Choose key: a key of the board's by name, for a slot, as one step.
  void ChooseKey(int slot);
  // Stores a combination into a slot as a capture does, as one step.
  void StoreKey(int slot, rvx51::Byte modifier, rvx51::Byte usageId, const wxString& text);

  // Save's routine; true when the file was saved.
  bool SaveConfiguration();
  // Both file dialogs open in the folder used last.
  void UseFolder(const wxString& folder);
  wxFileDialog& OpenFileDialog();
  wxFileDialog& SaveFileDialog();

  void SetStatus(const wxString& text);
  void Shutdown();

  // Members, one per control
#define RVX51_DECLARE_BUTTON(n, ...) wxButton* WxButton##n = nullptr;
  RVX51_KEY_BUTTONS(RVX51_DECLARE_BUTTON)
  RVX51_STRIP_BUTTONS(RVX51_DECLARE_BUTTON)
#undef RVX51_DECLARE_BUTTON
#define RVX51_DECLARE_CHECKBOX(n) wxCheckBox* WxCheckBox##n = nullptr;
  RVX51_BIT_CHECKBOXES(RVX51_DECLARE_CHECKBOX)
  RVX51_DECLARE_CHECKBOX(33)
#undef RVX51_DECLARE_CHECKBOX
#define RVX51_DECLARE_CHOICE(n) wxChoice* WxChoice##n = nullptr;
  RVX51_FUNCTION_CHOICES(RVX51_DECLARE_CHOICE)
  RVX51_REDUCTION_CHOICES(RVX51_DECLARE_CHOICE)
  RVX51_SWITCH_CHOICES(RVX51_DECLARE_CHOICE)
#undef RVX51_DECLARE_CHOICE
#define RVX51_DECLARE_STATIC_TEXT(n) wxStaticText* WxStaticText##n = nullptr;
  RVX51_STATIC_TEXTS(RVX51_DECLARE_STATIC_TEXT)
#undef RVX51_DECLARE_STATIC_TEXT
#define RVX51_DECLARE_STATIC_BOX(n) wxStaticBox* WxStaticBox##n = nullptr;
  RVX51_STATIC_BOXES(RVX51_DECLARE_STATIC_BOX)
#undef RVX51_DECLARE_STATIC_BOX
  wxChoice* Selection = nullptr;
  wxTextCtrl* WxEdit1 = nullptr;
  wxTextCtrl* WxEdit2 = nullptr;
  wxTextCtrl* WxEdit3 = nullptr;
#define RVX51_DECLARE_NAME_FIELD(n) wxTextCtrl* WxEdit##n = nullptr;
  RVX51_NAME_FIELDS(RVX51_DECLARE_NAME_FIELD)
#undef RVX51_DECLARE_NAME_FIELD
  wxStaticLine* WxStaticLine1 = nullptr;
  wxStaticLine* WxStaticLine2 = nullptr;
  wxNotebook* Notebook1 = nullptr;
  wxPanel* WxNoteBookPage1 = nullptr;
  wxPanel* WxNoteBookPage2 = nullptr;
  wxPanel* WxNoteBookPage3 = nullptr;
  wxPanel* WxNoteBookPage4 = nullptr;
  wxStatusBar* WxStatusBar1 = nullptr;
  wxTimer* WxTimer1 = nullptr;
  wxTimer* TransferTimer = nullptr;
  wxButton* CancelTransferButton = nullptr;
  std::unique_ptr<rvx51::TransferRunner> Transfers;
  std::unique_ptr<rvx51::TransferRunner> QuietReads;  // the background reads of every board
  rvx51::ReadRounds QuietRounds;
  std::function<void()> AfterQuietRound;  // what waits for the running round to end
  std::function<wxString()> TransferDoing;
  const char* TransferCancelledText = nullptr;
  bool CloseWhenDone = false;
  bool WasAway = false;                       // another program had the keyboard since this window last had it
  wxFileDialog* WxOpenFileDialog1 = nullptr;  // made by OpenFileDialog() when first used
  wxFileDialog* WxSaveFileDialog1 = nullptr;  // made by SaveFileDialog() when first used
  wxToggleButton* TestInputsButton = nullptr;

  bool TestingInputs = false;
  std::vector<int> TestMatches;                    // slots highlighted by the last test input
  std::array<bool, rvx51::kKeySlots> SharedKey{};  // slots marked as sending a shared combination
  rvx51::Cockpit BoardsRead;                       // every board read by Check all boards
  wxString ClashStatus;                            // the status that named the inputs sending the key stored last
  wxWindow* FocusBeforeTransfer = nullptr;         // the control the focus left when a transfer disabled it
  std::vector<int> BoardsReadEntries;              // the board list entry of each
  rvx51::TestChecklist Checklist;                  // the key slots of each board tested

  enum {
// clang-format off
#define RVX51_BUTTON_ID(n, ...) ID_WXBUTTON##n = rvx51::ids::Button(n),
    RVX51_KEY_BUTTONS(RVX51_BUTTON_ID) RVX51_STRIP_BUTTONS(RVX51_BUTTON_ID)
#undef RVX51_BUTTON_ID
#define RVX51_CHECKBOX_ID(n) ID_WXCHECKBOX##n = rvx51::ids::CheckBox(n),
    RVX51_BIT_CHECKBOXES(RVX51_CHECKBOX_ID) RVX51_CHECKBOX_ID(33)
#undef RVX51_CHECKBOX_ID
#define RVX51_CHOICE_ID(n) ID_WXCHOICE##n = rvx51::ids::Choice(n),
    RVX51_FUNCTION_CHOICES(RVX51_CHOICE_ID) RVX51_REDUCTION_CHOICES(RVX51_CHOICE_ID)
    RVX51_SWITCH_CHOICES(RVX51_CHOICE_ID)
#undef RVX51_CHOICE_ID
#define RVX51_STATIC_TEXT_ID(n) ID_WXSTATICTEXT##n = rvx51::ids::StaticText(n),
    RVX51_STATIC_TEXTS(RVX51_STATIC_TEXT_ID)
#undef RVX51_STATIC_TEXT_ID
#define RVX51_STATIC_BOX_ID(n) ID_WXSTATICBOX##n = rvx51::ids::StaticBox(n),
    RVX51_STATIC_BOXES(RVX51_STATIC_BOX_ID)
#undef RVX51_STATIC_BOX_ID
#define RVX51_TEXT_FIELD_ID(n) ID_WXEDIT##n = rvx51::ids::TextField(n),
    RVX51_TEXT_FIELD_ID(1) RVX51_TEXT_FIELD_ID(2) RVX51_TEXT_FIELD_ID(3) RVX51_NAME_FIELDS(RVX51_TEXT_FIELD_ID)
#undef RVX51_TEXT_FIELD_ID
    // clang-format on
    ID_SELECTION = 1426,
    ID_NOTEBOOK1 = 1444,
    ID_WXNOTEBOOKPAGE1 = 1445,
    ID_WXNOTEBOOKPAGE2 = 2540,
    ID_WXNOTEBOOKPAGE3 = 1647,
    ID_WXNOTEBOOKPAGE4 = 3500,
    ID_WXSTATUSBAR1 = 1646,
    ID_WXTIMER1 = 2399,
    ID_WXSTATICLINE1 = 2538,
    ID_WXSTATICLINE2 = 2539,
    ID_MENU_CLEARKEY = 3401,
    ID_MENU_ENUMERATE = 3402,
    ID_MENU_FETCH = 3403,
    ID_MENU_STORE = 3404,
    ID_TESTINPUTS = 3405,
    ID_MENU_EXPORT = 3406,
    ID_MENU_CHOOSEKEY = 3407,
    ID_MENU_CHECKBOARDS = 3408,
    ID_MENU_TESTED = 3409,
    ID_MENU_USERGUIDE = 3410,
    ID_TRANSFERTIMER = 3411,
    ID_CANCELTRANSFER = 3412,
    ID_MENU_EXPORTSET = 3413,
    ID_MENU_SAVESET = 3414,
    ID_MENU_STORESET = 3415,
    ID_MENU_COMPARESET = 3416,
  };

 private:
  DECLARE_EVENT_TABLE()
};
