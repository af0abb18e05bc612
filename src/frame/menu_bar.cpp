// The menu bar. Each item calls the routine its button calls and is enabled when that button is.
#include <wx/aboutdlg.h>
#include <wx/accel.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstring>

#include "device/hid_device.h"
#include "files/backups.h"
#include "files/user_guide.h"
#include "files/utf8_path.h"
#include "frame/HID-TestFrm.h"
#include "model/frame_config_image_state.h"
#include "model/status_texts.h"
#include "version.h"

using namespace rvx51;

namespace {

// Each row does two jobs. CreateMenuBar builds an item from it once, and ShowMenuState later reads
// `id` and `button` again to copy the button's enabled state to that item.
struct MenuRow {
  const char* menu;  // the title of the menu the item stands in, in order of appearance
  int id;
  const char* label;               // nullptr: the stock label and shortcut of the id
  // A pointer to member, not to a button: the table is constant and exists apart from any frame,
  // and ShowMenuState resolves the pointer against its own `this`.
  wxButton* HID_TestFrm::*button;  // whose routine the item calls; nullptr for none
  wxItemKind kind = wxITEM_NORMAL;
};

// Rows of one menu must stand together. CreateMenuBar opens a new menu whenever the title differs
// from the row before, so a "&File" row placed after the "&Edit" rows would give a second File
// menu. In a label, the part after the tab is the shortcut.
const MenuRow kMenuRows[] = {
    {"&File", wxID_OPEN, "&Load\u2026\tCtrl+O", &HID_TestFrm::WxButton2},
    {"&File", wxID_SAVE, "&Save\u2026\tCtrl+S", &HID_TestFrm::WxButton6},
    {"&File", HID_TestFrm::ID_MENU_EXPORT, "&Export assignments\u2026", nullptr},
    {"&File", wxID_SEPARATOR, nullptr, nullptr, wxITEM_SEPARATOR},
    {"&File", wxID_EXIT, "E&xit\tCtrl+Q", &HID_TestFrm::WxButton4},
    {"&Edit", wxID_UNDO, nullptr, nullptr},
    {"&Edit", wxID_REDO, nullptr, nullptr},
    {"&Edit", wxID_SEPARATOR, nullptr, nullptr, wxITEM_SEPARATOR},
    {"&Edit", HID_TestFrm::ID_MENU_CLEARKEY, "&Clear key", nullptr},
    {"&Edit", HID_TestFrm::ID_MENU_CHOOSEKEY, "C&hoose key\u2026", nullptr},
    {"&Board", HID_TestFrm::ID_MENU_ENUMERATE, "&Enumerate", &HID_TestFrm::WxButton5},
    {"&Board", HID_TestFrm::ID_MENU_FETCH, "&Fetch", &HID_TestFrm::WxButton3},
    {"&Board", HID_TestFrm::ID_MENU_STORE, "S&tore", &HID_TestFrm::WxButton1},
    {"&Board", wxID_SEPARATOR, nullptr, nullptr, wxITEM_SEPARATOR},
    {"&Board", HID_TestFrm::ID_TESTINPUTS, "Test &inputs", nullptr, wxITEM_CHECK},
    {"&Board", HID_TestFrm::ID_MENU_CHECKBOARDS, "&Check all boards", nullptr},
    {"&Board", HID_TestFrm::ID_MENU_TESTED, "Teste&d inputs", nullptr},
    {"&Cockpit", HID_TestFrm::ID_MENU_SAVESET, "&Save cockpit as set\u2026", nullptr},
    {"&Cockpit", HID_TestFrm::ID_MENU_STORESET, "S&tore set to cockpit\u2026", nullptr},
    {"&Cockpit", HID_TestFrm::ID_MENU_COMPARESET, "&Compare cockpit with set\u2026", nullptr},
    {"&Cockpit", wxID_SEPARATOR, nullptr, nullptr, wxITEM_SEPARATOR},
    {"&Cockpit", HID_TestFrm::ID_MENU_EXPORTSET, "&Export set sheet\u2026", nullptr},
    {"&Help", HID_TestFrm::ID_MENU_USERGUIDE, "&User guide", nullptr},
    {"&Help", wxID_ABOUT, nullptr, nullptr},
};

// An item's label with `text` in place of its text, keeping its shortcut.
void Relabel(wxMenuItem* item, const wxString& text) {
  // "&Undo\tCtrl+Z" yields "Ctrl+Z"; a label without a tab yields an empty string, and then no tab
  // is added to the new one.
  const wxString shortcut = item->GetItemLabel().AfterFirst('\t');
  const wxString label = shortcut.empty() ? text : text + '\t' + shortcut;
  // ShowMenuState runs each time a menu opens, so an item whose label is already right is left
  // untouched.
  if (item->GetItemLabel() != label) item->SetItemLabel(label);
}

// The verb is translated, while the step's name is taken as UTF-8 and shown as it is: "Undo" with
// the step "Load" reads "Undo Load", and with an empty step just "Undo".
wxString StepItemText(const char* verb, const std::string& step) {
  const wxString text = wxGetTranslation(verb);
  return step.empty() ? text : text + ' ' + wxString::FromUTF8(step);
}

}  // namespace

// Walks the table once, in order, adding items to the menu opened last. The bar owns its menus and
// the frame owns the bar, so nothing is deleted here.
void HID_TestFrm::CreateMenuBar() {
  auto* bar = new wxMenuBar();
  wxMenu* menu = nullptr;
  const char* title = nullptr;
  for (const MenuRow& row : kMenuRows) {
    // The titles are compared as text because equal string literals need not share one address.
    if (title == nullptr || std::strcmp(title, row.menu) != 0) {
      title = row.menu;
      menu = new wxMenu();
      bar->Append(menu, wxGetTranslation(title));
    }
    // A separator row has neither label nor button, and its id is not used for the item.
    if (row.kind == wxITEM_SEPARATOR)
      menu->AppendSeparator();
    else
      menu->Append(row.id, row.label ? wxGetTranslation(wxString::FromUTF8(row.label)) : wxString(), wxString(),
                   row.kind);
  }
  SetMenuBar(bar);
  // The Redo item carries the toolkit's Ctrl+Shift+Z; Ctrl+Y redoes as well.
  wxAcceleratorEntry redo(wxACCEL_CTRL, 'Y', wxID_REDO);
  // This replaces whatever accelerator table the frame had, so a further shortcut of this kind
  // belongs in the same table, not in a second call.
  SetAcceleratorTable(wxAcceleratorTable(1, &redo));
}

// Copies the state of the buttons, the undo history and the selected key slot to the items. It
// changes only the menus, so it can be called at any time, even before the bar exists.
void HID_TestFrm::ShowMenuState() {
  wxMenuBar* bar = GetMenuBar();
  if (bar == nullptr) return;
  for (const MenuRow& row : kMenuRows) {
    // Rows without a button are passed over. Those that still depend on something are set one by
    // one below; Export assignments, Tested inputs, User guide and About are left alone.
    if (row.button != nullptr) bar->Enable(row.id, (this->*row.button)->IsEnabled());
  }
  // Relabel uses the found item without a null check, so the Undo and Redo rows must stay in the
  // table. The "&" is put in front here because the translated verb carries no mnemonic.
  Relabel(bar->FindItem(wxID_UNDO), "&" + StepItemText("Undo", History.UndoName()));
  Relabel(bar->FindItem(wxID_REDO), "&" + StepItemText("Redo", History.RedoName()));
  bar->Enable(wxID_UNDO, History.UndoCount() > 0);
  bar->Enable(wxID_REDO, History.RedoCount() > 0);
  // Slot 0 is a valid key; only a negative result means there is none to clear or choose.
  bar->Enable(ID_MENU_CLEARKEY, ClearKeySlot() >= 0);
  bar->Enable(ID_MENU_CHOOSEKEY, ClearKeySlot() >= 0);
  // Both read every board: they wait while a transfer runs.
  bar->Enable(ID_TESTINPUTS, TestInputsButton->IsEnabled());
  bar->Enable(ID_MENU_CHECKBOARDS, TestInputsButton->IsEnabled());
  // The four set items have no button of their own in the table, so they borrow the state of the
  // test button too.
  for (const int id : {ID_MENU_SAVESET, ID_MENU_STORESET, ID_MENU_COMPARESET, ID_MENU_EXPORTSET})
    bar->Enable(id, TestInputsButton->IsEnabled());
}

// Bringing the items up to date at the moment a menu opens means a stale state is not seen there.
// Skip passes the event on to the toolkit's own handling.
void HID_TestFrm::MenuOpened(wxMenuEvent& event) {
  ShowMenuState();
  event.Skip();
}

// The search starts from the folder the program runs from, not from the current directory. When no
// guide is found the status bar says so and no browser is started.
void HID_TestFrm::UserGuideClick(wxCommandEvent&) {
  const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
  const auto guide = UserGuideFile(PathFromUtf8(program.GetPath().utf8_string()));
  if (!guide) {
    SetStatus(status::kNoUserGuide);
    return;
  }
  // The path becomes a file URL, with characters such as blanks escaped, because the browser call
  // expects an address.
  wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(Utf8OfPath(*guide)))));
}

void HID_TestFrm::AboutClick(wxCommandEvent&) {
  wxAboutDialogInfo info;
  info.SetName(wxGetTranslation("RVX51 Configuration Utility"));
  info.SetVersion(RVX51_VERSION);
  const auto folder = BackupFolder();
  // %04X pads an id to four hexadecimal digits, so 0x12 would show as 0012. Both outcomes for the
  // folder are made a wxString, as the conditional needs one type for its two branches.
  info.SetDescription(wxString::Format(
      wxGetTranslation("Configures RVX51 USB keyboard-encoder boards (USB vendor id %04X, product id %04X).\n\n"
                       "Before each Store, what the board held is saved in %s"),
      kBoardVendorId, kBoardProductId,
      folder ? wxString::FromUTF8(*folder)
             : wxString(wxGetTranslation("the backups folder, once XDG_STATE_HOME or HOME is set"))));
  wxAboutBox(info, this);
}
