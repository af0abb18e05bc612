#include "frame/gtk_style.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>

// GTK's default theme pads buttons, combo boxes and entries beyond the layout's 23-pixel rows.
void ApplyCompactControlStyle() {
  static const char kCss[] =
      "button, combobox button, combobox arrow, entry {"
      "  min-height: 0; min-width: 0; padding-top: 0; padding-bottom: 0;"
      "}"
      "button { padding-left: 4px; padding-right: 4px; }"
      "combobox button { padding-left: 4px; padding-right: 2px; }"
      "entry { padding-left: 2px; padding-right: 2px; }"
      "checkbutton { min-height: 0; min-width: 0; padding: 0; margin: 0; }"
      "checkbutton check { min-height: 12px; min-width: 12px; margin: 0; padding: 0; }"
      "checkbutton label { margin: 0; padding: 0; font-size: 8pt; }";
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
#else
void ApplyCompactControlStyle() {}
#endif
