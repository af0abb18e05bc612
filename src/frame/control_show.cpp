#include "frame/control_show.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>

void SetButtonLabel(wxButton* button, const wxString& text) {
  if (button->GetLabel() == text) return;
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(button->GetHandle()));
  // A button created without a label holds an image until its first label; a '&' marks a mnemonic,
  // which only the toolkit's relabel sets up. Both are left to it.
  if (child == nullptr || !GTK_IS_LABEL(child) || text.Contains(wxT('&'))) {
    button->SetLabel(text);
    return;
  }
  // The base class keeps the text GetLabel() returns without touching the widget.
  button->wxControl::SetLabel(text);
  gtk_label_set_text(GTK_LABEL(child), text.utf8_str());
}

void GiveButtonLabelWidget(wxButton* button) {
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(button->GetHandle()));
  if (child == nullptr || !GTK_IS_LABEL(child)) gtk_button_set_label(GTK_BUTTON(button->GetHandle()), "");
}
#else
void GiveButtonLabelWidget(wxButton*) {}

// Wine's button draws a new text at once, outside the paint cycle, and leaves the button blank
// when that draw is clipped; a paint message draws it as Windows does.
void SetButtonLabel(wxButton* button, const wxString& text) {
  if (button->GetLabel() == text) return;
  button->SetLabel(text);
  button->Refresh();
}
#endif

void SetChoiceSelection(wxChoice* choice, int index) {
  if (choice->GetSelection() != index) choice->SetSelection(index);
}

// A colour is read only where the window has its own: the theme's is worked out anew on each read.
bool SetOwnBackground(wxWindow* window, const wxColour& colour) {
  const bool unchanged =
      window->UseBackgroundColour() ? colour.IsOk() && window->GetBackgroundColour() == colour : !colour.IsOk();
  if (unchanged) return false;
  window->SetBackgroundColour(colour);
  return true;
}

bool SetOwnForeground(wxWindow* window, const wxColour& colour) {
  const bool unchanged =
      window->UseForegroundColour() ? colour.IsOk() && window->GetForegroundColour() == colour : !colour.IsOk();
  if (unchanged) return false;
  window->SetForegroundColour(colour);
  return true;
}

bool SetOwnColours(wxWindow* window, const wxColour& background, const wxColour& text) {
  const bool changed = SetOwnBackground(window, background);
  return SetOwnForeground(window, text) || changed;
}
