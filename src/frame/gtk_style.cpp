#include "frame/gtk_style.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>

#include <string>

#include "frame/control_show.h"

namespace {

std::string CssColour(const wxColour& colour) {
  return "rgb(" + std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," +
         std::to_string(colour.Blue()) + ")";
}

void AddCss(GtkStyleContext* context, const std::string& css) {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

}  // namespace

// GTK's default theme pads buttons, combo boxes and entries beyond the layout's 23-pixel rows.
// Only in plain windows (the main window's node is "window"): dialogs, whose nodes are "dialog"
// and "messagedialog", keep the theme's own spacing. A choice keeps a small arrow and no padding,
// so that its text has the room.
void ApplyCompactControlStyle() {
  static const char kCss[] =
      "window button, window combobox button, window entry {"
      "  min-height: 0; min-width: 0; padding-top: 0; padding-bottom: 0;"
      "}"
      "window button { padding-left: 4px; padding-right: 4px; }"
      "window combobox button { padding-left: 0; padding-right: 0; }"
      "window combobox arrow { min-height: 8px; min-width: 8px; }"
      "window combobox.small-text cellview { font-size: 8pt; }"
      "window entry { padding-left: 2px; padding-right: 2px; }"
      "window checkbutton { min-height: 0; min-width: 0; padding: 0; margin: 0; }"
      "window checkbutton check { min-height: 12px; min-width: 12px; margin: 0; padding: 0; }"
      "window checkbutton label { margin: 0; padding: 0; font-size: 8pt; }";
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr) return;
  // The layout is fixed in pixels for a small UI font; a larger desktop font would overlap.
  g_object_set(gtk_settings_get_default(), "gtk-font-name", "Sans 9", nullptr);
  const std::string css = std::string(kCss) + "button.key:disabled { background-image: none; background-color: " +
                          CssColour(ColourOf(rvx51::layout::kPageBackground)) +
                          "; border-color: transparent; box-shadow: none; }" +
                          "button.key.tested { border: 2px solid " + CssColour(kTestedBorder) + "; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

namespace {

// Runs as a message dialog maps, before the window manager manages it. Window managers that draw
// the title bar read these hints; GTK's own title bars (Wayland) show a modal dialog so already.
gboolean PlainDecorations(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GObject* object = G_OBJECT(g_value_get_object(&values[0]));
  if (GTK_IS_MESSAGE_DIALOG(object)) {
    if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(object))) {
      gdk_window_set_decorations(window, GdkWMDecoration(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
      gdk_window_set_functions(window, GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
    }
  }
  return TRUE;  // stays installed
}

}  // namespace

void ApplyDialogDecorations() {
  static const gulong hook =
      g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, PlainDecorations, nullptr, nullptr);
  (void)hook;
}

void UseSmallChoiceText(wxChoice* choice) {
  gtk_style_context_add_class(gtk_widget_get_style_context(choice->GetHandle()), "small-text");
  // The text cell's own padding, 2 pixels a side, is room too: one keeps the text off the border.
  GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(choice->GetHandle()));
  for (GList* cell = cells; cell != nullptr; cell = cell->next) g_object_set(cell->data, "xpad", 1, nullptr);
  g_list_free(cells);
}

void LetControlsInBoxesPaint(wxWindow*) {}

void UseFunctionChoiceText(wxChoice* choice) { UseSmallChoiceText(choice); }

void ShowAsLargeText(wxStaticText*) {}

int TextOverhang(const wxWindow*) { return 0; }

void ShowScrollBarsAlways(wxWindow* window) {
  if (GTK_IS_SCROLLED_WINDOW(window->GetHandle()))
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(window->GetHandle()), FALSE);
}

void StyleAsKeyButton(wxButton* button) {
  gtk_style_context_add_class(gtk_widget_get_style_context(button->GetHandle()), "key");
}

void ShowAsTested(wxButton* button, bool tested) {
  GtkStyleContext* context = gtk_widget_get_style_context(button->GetHandle());
  if (gtk_style_context_has_class(context, "tested") == tested) return;
  if (tested)
    gtk_style_context_add_class(context, "tested");
  else
    gtk_style_context_remove_class(context, "tested");
}

void DrawLabelOn(wxStaticBox* box, const wxColour& colour) {
  GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(box->GetHandle()));
  if (label != nullptr)
    AddCss(gtk_widget_get_style_context(label), "label { background-color: " + CssColour(colour) + "; }");
}
bool OnScreen(wxWindow* window) {
  GtkWidget* widget = window->GetHandle();
  GdkWindow* drawn = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
  return drawn != nullptr && gtk_widget_get_mapped(widget) && gdk_window_is_viewable(drawn);
}

#else
#include <windows.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

#include "frame/control_show.h"

void ApplyCompactControlStyle() {}
void ApplyDialogDecorations() {}
// Windows: one point smaller, as GTK's small text; the board list's serials need it.
void UseSmallChoiceText(wxChoice* choice) {
  wxFont font = choice->GetFont();
  font.SetFractionalPointSize(font.GetFractionalPointSize() - 1);
  choice->SetFont(font);
}
// Windows' own font fits the functions' names: its UI font is narrower than GTK's, and a smaller
// one reads cramped.
void UseFunctionChoiceText(wxChoice*) {}
void ShowAsLargeText(wxStaticText* text) {
  text->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}
int TextOverhang(const wxWindow* text) { return text->FromDIP(2); }
void ShowScrollBarsAlways(wxWindow*) {}

// Windows draws a disabled button as a white box with an edge, like a text field; the key
// buttons a function leaves unused are drawn as GTK draws them, the page's colour without an
// edge, with any label in the system's colour for disabled text.
void StyleAsKeyButton(wxButton* button) {
  button->Bind(wxEVT_PAINT, [button](wxPaintEvent& event) {
    if (button->IsEnabled()) {
      event.Skip();
      return;
    }
    wxPaintDC dc(button);
    dc.SetBackground(wxBrush(ColourOf(rvx51::layout::kPageBackground)));
    dc.Clear();
    const wxString label = button->GetLabel();
    if (label.empty()) return;
    dc.SetFont(button->GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    dc.DrawLabel(label, wxRect(button->GetClientSize()), wxALIGN_CENTER);
  });
  button->Bind(wxEVT_ERASE_BACKGROUND, [button](wxEraseEvent& event) {
    if (button->IsEnabled()) event.Skip();
  });
}
void ShowAsTested(wxButton*, bool) {}
void DrawLabelOn(wxStaticBox*, const wxColour&) {}

// A group box is created before the controls it surrounds, so it lies above them, and a control
// clips its siblings above it away: it would draw nothing. wxWidgets lifts that clipping from the
// controls inside a box when the box first paints, too late for their own first paint (Wine
// shows them blank until the pointer passes); lifted here, before anything is drawn.
void LetControlsInBoxesPaint(wxWindow* container) {
  std::vector<wxRect> boxes;
  for (wxWindow* child : container->GetChildren())
    if (dynamic_cast<wxStaticBox*>(child)) boxes.push_back(child->GetRect());
  for (wxWindow* child : container->GetChildren()) {
    if (dynamic_cast<wxStaticBox*>(child) || child->IsTopLevel()) continue;
    const wxRect rect = child->GetRect();
    if (std::none_of(boxes.begin(), boxes.end(), [&](const wxRect& box) { return box.Intersects(rect); })) continue;
    const HWND window = static_cast<HWND>(child->GetHandle());
    ::SetWindowLongPtr(window, GWL_STYLE, ::GetWindowLongPtr(window, GWL_STYLE) & ~WS_CLIPSIBLINGS);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }
}
bool OnScreen(wxWindow* window) { return window->IsShownOnScreen(); }
#endif
