/*
 * Writes a snapshot of a frame's control tree to the file named by an environment variable. The
 * text is built in memory first: Dump walks the children depth first, then the frame-wide lines
 * follow. The result is compared with the last text written, which is kept between calls, and the
 * file is replaced only when they differ.
 */
#include "frame/control_dump.h"

#include <wx/arrstr.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

#include "frame/display_scale.h"

namespace {

// Backslashes are doubled first, so those added for line breaks and tabs stay single. A reader can
// then tell a real line break from a backslash followed by an n.
wxString OneLine(wxString text) {
  text.Replace("\\", "\\\\");
  text.Replace("\n", "\\n");
  text.Replace("\t", "\\t");
  return text;
}

// Pages are placed by their notebook, which draws its tabs in the platform's own height.
wxString KindOf(const wxWindow* window) {
  // The parent decides before the window's own class does, so a page is a page whatever its type.
  if (dynamic_cast<const wxBookCtrlBase*>(window->GetParent()) != nullptr) return "page";
  if (dynamic_cast<const wxStaticText*>(window) != nullptr) return "text";
  return "control";
}

wxString TextOf(const wxWindow* window) {
  if (const auto* book = dynamic_cast<const wxBookCtrlBase*>(window))
    return book->GetSelection() == wxNOT_FOUND ? wxString() : book->GetPageText(book->GetSelection());
  if (const auto* choice = dynamic_cast<const wxChoice*>(window)) return choice->GetStringSelection();
  if (const auto* field = dynamic_cast<const wxTextCtrl*>(window)) return field->GetValue();
  return window->GetLabel();
}

// The width a text takes, of its longest line when it has several.
int TextWidth(const wxWindow* window, const wxString& text) {
  int width = 0;
  // The zero escape character turns off wxSplit's escaping; with its default, a backslash before a
  // line break would join two lines.
  for (const wxString& line : wxSplit(text, '\n', '\0')) width = std::max(width, window->GetTextExtent(line).x);
  return width;
}

void Dump(const wxWindow* parent, wxString& out) {
  for (const wxWindow* child : parent->GetChildren()) {
    // Skips the whole subtree, not just this row; the status bar's text is added at the end by the
    // caller.
    if (child->IsTopLevel() || dynamic_cast<const wxStatusBar*>(child) != nullptr) continue;
    const wxRect rect(child->ToDIP(child->GetPosition()), child->ToDIP(child->GetSize()));
    const wxPoint screen = child->GetScreenPosition();
    // Kept unescaped here because TextWidth needs the real line breaks; only the output is
    // escaped.
    const wxString text = TextOf(child);
    out << child->GetName() << '\t' << parent->GetId() << '\t' << child->GetClassInfo()->GetClassName() << '\t'
        << child->GetId() << '\t' << rect.x << ',' << rect.y << '\t' << rect.width << 'x' << rect.height << '\t'
        << screen.x << ',' << screen.y << '\t' << KindOf(child) << '\t' << (child->IsEnabled() ? 1 : 0) << '\t'
        << child->ToDIP(TextWidth(child, text)) << '\t' << OneLine(text) << '\n';
    if (const auto* choice = dynamic_cast<const wxChoice*>(child)) {
      // Where its text is drawn, and the text's height: whether the text sits in the box's middle.
      const wxRect field = SelectionField(choice);
      // SelectionField returns an empty rectangle on GTK or when the system query fails, and then
      // no field line is written.
      if (!field.IsEmpty())
        out << "field:" << child->GetName() << '\t' << child->ToDIP(field.x) << ',' << child->ToDIP(field.y) << ','
            << child->ToDIP(field.width) << ',' << child->ToDIP(field.height) << ','
            << child->ToDIP(child->GetCharHeight()) << '\n';
    }
    Dump(child, out);
  }
}

}  // namespace

void DumpControlsIfAsked(wxFrame* frame) {
  wxString path;
  if (!wxGetEnv("RVX51_DUMP_CONTROLS", &path) || path.empty()) return;
  wxString out;
  Dump(frame, out);
  if (const wxStatusBar* bar = frame->GetStatusBar()) out << "status\t" << OneLine(bar->GetStatusText(0)) << '\n';
  if (const wxWindow* focus = wxWindow::FindFocus()) out << "focus\t" << focus->GetName() << '\n';
  const wxPoint client = frame->ClientToScreen(wxPoint(0, 0));
  const wxSize size = frame->GetClientSize();
  out << "size\t" << size.x << ',' << size.y << '\n';
  out << "dpi\t" << frame->GetDPI().y << '\n' << "client\t" << client.x << ',' << client.y << '\n';
  static wxString written;
  // The text has at least its size line, so it differs from the initial empty string and the first
  // call gets past this. Screen positions are compared too, so moving the window counts as a
  // change.
  if (out == written) return;
  written = out;
  const wxString partial = path + ".part";
  wxFFile file(partial, "wb");
  // Closing flushes the data, so the rename waits for it to succeed; after a failure the previous
  // file stays in place.
  if (file.IsOpened() && file.Write(out, wxConvUTF8) && file.Close()) wxRenameFile(partial, path, true);
}
