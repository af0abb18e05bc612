#include "frame/gtk_style.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>

// GTK's default theme pads buttons, combo boxes and entries beyond the layout's 23-pixel rows.
// Only in plain windows (the main window's node is "window"): dialogs, whose nodes are "dialog"
// and "messagedialog", keep the theme's own spacing.
void ApplyCompactControlStyle() {
  static const char kCss[] =
      "window button, window combobox button, window combobox arrow, window entry {"
      "  min-height: 0; min-width: 0; padding-top: 0; padding-bottom: 0;"
      "}"
      "window button { padding-left: 4px; padding-right: 4px; }"
      "window combobox button { padding-left: 4px; padding-right: 2px; }"
      "window entry { padding-left: 2px; padding-right: 2px; }"
      "window checkbutton { min-height: 0; min-width: 0; padding: 0; margin: 0; }"
      "window checkbutton check { min-height: 12px; min-width: 12px; margin: 0; padding: 0; }"
      "window checkbutton label { margin: 0; padding: 0; font-size: 8pt; }";
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr) return;
  // The layout is fixed in pixels for a small UI font; a larger desktop font would overlap.
  g_object_set(gtk_settings_get_default(), "gtk-font-name", "Sans 9", nullptr);
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kCss, -1, nullptr);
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
#else
void ApplyCompactControlStyle() {}
void ApplyDialogDecorations() {}
#endif
