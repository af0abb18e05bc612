// The static event table: every control reaches the handler of its own number, and only it.
#include <map>
#include <utility>
#include <vector>

#include "check_box_bits.h"
#include "keys/frame_key_capture_state.h"
#include "model/frame_config_image_state.h"
#include "window_harness.h"

namespace {

// sm_eventTable is a protected static member of the frame, so deriving from the frame is what
// makes it readable here. No object of this type is made: the two EventTable tests read the table
// without building a window.
struct TableAccess : HID_TestFrm {
  static const wxEventTable& Table() { return sm_eventTable; }
};

// The table ends with an entry whose handler is null, and the walk stops there. Entries of the
// base classes' tables are not followed, so the counts below are about the frame's own table. The
// pointers stay valid because the table is static.
std::vector<const wxEventTableEntry*> Entries() {
  std::vector<const wxEventTableEntry*> entries;
  for (const wxEventTableEntry* e = TableAccess::Table().entries; e->m_fn != nullptr; ++e) entries.push_back(e);
  return entries;
}

// How many entries handle this event type for this id.
int EntriesFor(int id, wxEventType type) {
  // Compares the first id of an entry only, so a range entry would be missed for its other ids.
  // NoIdAndEventTypeRepeats rules such entries out. An id of wxID_ANY is compared as a plain value
  // here, not as a wildcard.
  int count = 0;
  for (const auto* e : Entries())
    if (e->m_id == id && e->m_eventType == type) ++count;
  return count;
}

TEST(EventTable, NoIdAndEventTypeRepeats) {
  std::map<std::pair<int, wxEventType>, int> seen;
  for (const auto* e : Entries()) {
    // A last id of wxID_ANY marks an entry for a single id. A range could overlap another entry
    // without sharing its key in the map, so it has to fail here for the repeat check to mean
    // anything.
    EXPECT_EQ(e->m_lastId, wxID_ANY) << "entry for id " << e->m_id;
    const std::pair<int, wxEventType> key(e->m_id, e->m_eventType);
    // The count starts at 0 and is raised before the comparison: the first entry of a pair gives 1
    // and passes, a second gives 2 and fails with its id and type.
    EXPECT_EQ(++seen[key], 1) << "id " << e->m_id << ", event type " << e->m_eventType;
  }
}

TEST(EventTable, TheFramesOwnEventsHaveOneEntryEach) {
  // The char hook delivers keys under GTK before any control sees them.
  const struct {
    const char* what;
    int id;
    wxEventType type;
  } own[] = {
      {"close", wxID_ANY, wxEVT_CLOSE_WINDOW},
      {"activate", wxID_ANY, wxEVT_ACTIVATE},
      {"key down", wxID_ANY, wxEVT_KEY_DOWN},
      {"key up", wxID_ANY, wxEVT_KEY_UP},
      {"char hook", wxID_ANY, wxEVT_CHAR_HOOK},
      {"timer", HID_TestFrm::ID_WXTIMER1, wxEVT_TIMER},
      {"transfer's timer", HID_TestFrm::ID_TRANSFERTIMER, wxEVT_TIMER},
      {"page change", HID_TestFrm::ID_NOTEBOOK1, wxEVT_NOTEBOOK_PAGE_CHANGED},
  };
  for (const auto& event : own) EXPECT_EQ(EntriesFor(event.id, event.type), 1) << event.what;
}

// Walks the window tree depth first and goes on below a control it has collected. Controls on the
// notebook's pages are found as well as those placed straight on the frame.
void CollectControls(wxWindow* window, std::vector<wxWindow*>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (dynamic_cast<wxButton*>(child) || dynamic_cast<wxToggleButton*>(child) || dynamic_cast<wxCheckBox*>(child) ||
        dynamic_cast<wxChoice*>(child) || dynamic_cast<wxTextCtrl*>(child))
      out.push_back(child);
    CollectControls(child, out);
  }
}

using Events = FrameTest;

TEST_F(Events, EveryInputControlHasExactlyOneEntry) {
  // Menu items count apart: the Board menu's "Test inputs" shares its toggle's id.
  std::map<int, int> entriesById;
  // Entries for wxID_ANY belong to no single control and would only add a count under that id.
  for (const auto* e : Entries())
    if (e->m_id != wxID_ANY && e->m_eventType != wxEVT_MENU) ++entriesById[e->m_id];
  std::vector<wxWindow*> controls;
  // The expected sum is 350. Without a fixed number, a walk that missed some controls would still
  // pass the loop below, which sees only what was collected.
  CollectControls(frame, controls);
  // Buttons (the status bar's Cancel of a transfer among them), the toggle, check boxes, choices
  // with the board list, the number fields and the name fields.
  EXPECT_EQ(controls.size(), 136u + 1u + 97u + 49u + 3u + 64u);
  // Indexing the map gives 0 for an id without an entry, so a control nobody handles fails as well
  // as one handled twice. The check after it uses count() instead, which does not insert the id it
  // asks about.
  for (wxWindow* control : controls) EXPECT_EQ(entriesById[control->GetId()], 1) << control->GetName();
  // Group boxes, static texts, lines, pages and the status bar have none.
  for (int id :
       {int(HID_TestFrm::ID_WXSTATICBOX1), int(HID_TestFrm::ID_WXSTATICTEXT6), int(HID_TestFrm::ID_WXSTATICLINE1),
        int(HID_TestFrm::ID_WXNOTEBOOKPAGE1), int(HID_TestFrm::ID_WXSTATUSBAR1)})
    EXPECT_EQ(entriesById.count(id), 0u) << id;
}

// An item that opens a submenu is replaced by the items inside it, at any depth, since it is not a
// command itself.
void CollectMenuItems(const wxMenu* menu, std::vector<const wxMenuItem*>& out) {
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu())
      CollectMenuItems(item->GetSubMenu(), out);
    else if (!item->IsSeparator())
      out.push_back(item);
  }
}

TEST_F(Events, EveryMenuItemHasExactlyOneEntry) {
  std::vector<const wxMenuItem*> items;
  const wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) CollectMenuItems(bar->GetMenu(i), items);
  // An empty list would let the loop below pass without checking anything.
  EXPECT_FALSE(items.empty());
  for (const wxMenuItem* item : items) EXPECT_EQ(EntriesFor(item->GetId(), wxEVT_MENU), 1) << item->GetItemLabelText();
}

TEST_F(Events, EachKeyButtonArmsItsOwnSlot) {
  for (int slot = 0; slot < 128; ++slot) {
    wxButton* button = frame->KeyButtonOfSlot(slot);
    // KeyButton holds the armed slot counted from 1, with 0 for none: slot 0 gives 1 and slot 127
    // gives 128. The second click on the same button disarms it, so the next slot starts from 0
    // again.
    ClickButton(button);
    EXPECT_EQ(KeyButton, slot + 1) << button->GetName();
    ClickButton(button);
    EXPECT_EQ(KeyButton, 0) << button->GetName();
  }
}

TEST_F(Events, WxButton72ReachesWxButton72Click0) {
  // Pins one button by its member rather than through KeyButtonOfSlot: it is the first of the
  // seventh column, slot 96, and so arms 97.
  ClickButton(frame->WxButton72);
  EXPECT_EQ(KeyButton, 97);
}

TEST_F(Events, EachBitCheckBoxWritesItsOwnBitAndNothingElse) {
  const auto bits = CheckBoxBits();
  EXPECT_EQ(bits.size(), 96u);
  for (const CheckBoxBit& b : bits) {
    auto* box =
        dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByName(wxString::Format("WxCheckBox%d", b.member), frame));
    ASSERT_NE(box, nullptr) << "WxCheckBox" << b.member;
    // The whole image is compared, so a write to any other bit or byte fails too. For bit 3 the
    // expected byte gains 1 << 3 = 8. Clearing the box must give back the image from before, which
    // also needs the bit to be clear at the start.
    const rvx51::ConfigImage before = TheImage;
    SetCheck(box, true);
    rvx51::ConfigImage expected = before;
    expected.configuration[b.byte] |= static_cast<rvx51::Byte>(1 << b.bit);
    EXPECT_EQ(TheImage, expected) << "WxCheckBox" << b.member;
    SetCheck(box, false);
    EXPECT_EQ(TheImage, before) << "WxCheckBox" << b.member;
  }
}

// Each name field names its own input and no other, and leaves the image as it was.
TEST_F(Events, EachNameFieldNamesItsOwnInput) {
  const rvx51::ConfigImage before = TheImage;
  for (int member = 4; member <= 67; ++member) {
    auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(wxString::Format("WxEdit%d", member), frame));
    ASSERT_NE(field, nullptr) << "WxEdit" << member;
    field->SetValue("Name");
    // Built afresh for each field, so a name left over from an earlier field would show as a
    // difference. WxEdit4 maps to index 0 and WxEdit67 to index 63.
    rvx51::NamedInputs expected;
    expected.names[static_cast<std::size_t>(member - 4)] = "Name";
    EXPECT_EQ(TheNames, expected) << "WxEdit" << member;
    field->SetValue("");
    EXPECT_TRUE(TheNames.Empty()) << "WxEdit" << member;
  }
  EXPECT_EQ(TheImage, before);
}

TEST_F(Events, NotebookPagesAndTimerTicksChangeNothing) {
  const rvx51::ConfigImage before = TheImage;
  frame->SetStatus("marker");
  // ChangeSelection sends no page-changed event, unlike SetSelection. The event is therefore sent
  // by hand below, once, for a change from page 0 to page 1.
  for (int page : {1, 2, 0}) frame->Notebook1->ChangeSelection(page);
  wxBookCtrlEvent pageEvent(wxEVT_NOTEBOOK_PAGE_CHANGED, HID_TestFrm::ID_NOTEBOOK1, 1, 0);
  frame->Notebook1->GetEventHandler()->ProcessEvent(pageEvent);
  wxTimerEvent tick(*frame->WxTimer1);
  // Timer events do not travel up to parent windows, so the tick goes straight to the frame. The
  // page event is a command event and can start at the notebook.
  frame->GetEventHandler()->ProcessEvent(tick);
  EXPECT_EQ(TheImage, before);
  EXPECT_EQ(StatusText(frame), " marker");
}

}  // namespace
