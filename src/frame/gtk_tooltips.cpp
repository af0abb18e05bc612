/*
 * Answers GTK tooltip queries by finding the control under the pointer, and keeps a choice's
 * tooltip in step with its selection. ShowChildTooltips hooks the widget that holds the controls;
 * a query then runs through QueryTooltip, which asks ChildAt for the control and falls back to the
 * container's text. NameSelectedEntryInTooltip hooks the choice's "changed" signal, with a heap
 * record that lives as long as the connection. Outside GTK both do nothing.
 */
#include "frame/gtk_tooltips.h"

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

namespace {

// The control of container under (x, y) of widget, a group box only when nothing else is.
wxWindow* ChildAt(wxWindow* container, GtkWidget* widget, int x, int y) {
  // A box is only remembered while the search goes on, so a control lying over it wins whichever
  // of the two comes first in the list.
  wxWindow* box = nullptr;
  for (wxWindow* child : container->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown()) continue;
    GtkWidget* handle = child->GetHandle();
    int cx = 0, cy = 0;
    // The translation fails for widgets that are not realized or share no ancestor; such a child
    // cannot be hit.
    if (handle == nullptr || !gtk_widget_translate_coordinates(widget, handle, x, y, &cx, &cy)) continue;
    GtkAllocation allocation;
    gtk_widget_get_allocation(handle, &allocation);
    // The far edges lie outside: a width of 75 takes cx from 0 to 74.
    if (cx < 0 || cy < 0 || cx >= allocation.width || cy >= allocation.height) continue;
    if (!dynamic_cast<wxStaticBox*>(child)) return child;
    box = child;
  }
  return box;
}

gboolean QueryTooltip(GtkWidget* widget, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer data) {
  auto* container = static_cast<wxWindow*>(data);
  wxString text;
  // A keyboard query has no pointer position to look up, so it gets the container's text.
  if (!keyboard) {
    if (wxWindow* child = ChildAt(container, widget, x, y)) text = child->GetToolTipText();
  }
  if (text.empty()) text = container->GetToolTipText();
  if (text.empty()) return FALSE;  // the parent's turn, as without this handler
  gtk_tooltip_set_text(tooltip, text.utf8_str());
  return TRUE;
}

// The base is the text from before the first change. Appending to the tooltip currently shown
// would pile up one entry after another.
struct EntryTooltip {
  wxChoice* choice;
  wxString base;
};

void ShowSelectedEntry(GtkComboBox*, gpointer data) {
  const auto* tooltip = static_cast<EntryTooltip*>(data);
  wxChoice* choice = tooltip->choice;
  if (choice->IsBeingDeleted()) return;
  wxString text = tooltip->base;
  const int selected = choice->GetSelection();
  if (selected != wxNOT_FOUND && !choice->GetString(selected).Strip(wxString::both).empty())
    text += "\n" + choice->GetString(selected);
  if (choice->GetToolTipText() != text) choice->SetToolTip(text);
}

}  // namespace

// GTK signals every change of the selection, the program's own included.
void NameSelectedEntryInTooltip(wxChoice* choice) {
  // The base text is read here, so the choice needs its own tooltip before this call. The entry is
  // added from the next "changed" signal on.
  g_signal_connect_data(
      choice->GetHandle(), "changed", G_CALLBACK(ShowSelectedEntry), new EntryTooltip{choice, choice->GetToolTipText()},
      [](gpointer data, GClosure*) { delete static_cast<EntryTooltip*>(data); }, GConnectFlags(0));
}

void ShowChildTooltips(wxWindow* container) {
  // The widget the controls are placed in: for a frame its client area, where its bars are not.
  auto* frame = dynamic_cast<wxFrame*>(container);
  GtkWidget* area = container->GetHandle();
  // The first child that is no bar and has a parent widget decides the area; with no such child
  // the container's own widget stays.
  for (wxWindow* child : container->GetChildren()) {
    if (child->IsTopLevel() || child->GetHandle() == nullptr) continue;
    if (frame && (child == frame->GetStatusBar() || child == frame->GetMenuBar() || child == frame->GetToolBar()))
      continue;
    if (GtkWidget* parent = gtk_widget_get_parent(child->GetHandle())) {
      area = parent;
      break;
    }
  }
  gtk_widget_set_has_tooltip(area, TRUE);
  g_signal_connect(area, "query-tooltip", G_CALLBACK(QueryTooltip), container);
}
#else
void ShowChildTooltips(wxWindow*) {}
void NameSelectedEntryInTooltip(wxChoice*) {}
#endif
