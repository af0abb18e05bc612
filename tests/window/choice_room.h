#pragma once

// What GTK gives a choice's text and what its items need: the room is the allocated width of the
// cell view that shows the selected item, less its text cell's padding; the extent of an item is
// the width of a Pango layout of it made from that view's own context (its font).
#include <gtk/gtk.h>
#include <wx/choice.h>

#include <algorithm>
#include <vector>

// The first cell view inside a widget, internal children included.
inline GtkWidget* CellViewIn(GtkWidget* widget) {
  if (GTK_IS_CELL_VIEW(widget)) return widget;
  GtkWidget* found = nullptr;
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
          auto* out = static_cast<GtkWidget**>(data);
          if (*out == nullptr) *out = CellViewIn(child);
        },
        &found);
  return found;
}

// The cell view's width less the padding its cells keep on either side of the text.
inline int TextRoom(GtkWidget* view) {
  GtkAllocation allocation;
  gtk_widget_get_allocation(view, &allocation);
  int pad = 0;
  GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(view));
  for (GList* cell = cells; cell != nullptr; cell = cell->next) {
    int xpad = 0;
    g_object_get(cell->data, "xpad", &xpad, nullptr);
    pad = std::max(pad, xpad);
  }
  g_list_free(cells);
  return allocation.width - 2 * pad;
}

// The width a text takes in the view's font: its logical extent, or its ink where that reaches further.
inline int TextExtent(GtkWidget* view, const wxString& text) {
  PangoLayout* layout = gtk_widget_create_pango_layout(view, text.utf8_str());
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  g_object_unref(layout);
  return std::max(logical.x + logical.width, ink.x + ink.width);
}

// The size of the view's font in points.
inline double FontPoints(GtkWidget* view) {
  const PangoFontDescription* font = pango_context_get_font_description(gtk_widget_get_pango_context(view));
  const double size = pango_font_description_get_size(font) / double(PANGO_SCALE);
  if (!pango_font_description_get_size_is_absolute(font)) return size;
  double dpi = gdk_screen_get_resolution(gtk_widget_get_screen(view));
  if (dpi <= 0) dpi = 96;
  return size * 72 / dpi;
}

struct ItemWidth {
  wxString item;
  int extent;
};

struct ChoiceRoom {
  int room = 0;
  double points = 0;
  std::vector<ItemWidth> items;
};

// The room of a choice that is on the page shown, and the extent of each of its items.
inline ChoiceRoom RoomOf(wxChoice* choice) {
  ChoiceRoom measured;
  GtkWidget* view = CellViewIn(choice->GetHandle());
  if (view == nullptr) return measured;
  measured.room = TextRoom(view);
  measured.points = FontPoints(view);
  for (unsigned i = 0; i < choice->GetCount(); ++i)
    measured.items.push_back({choice->GetString(i), TextExtent(view, choice->GetString(i))});
  return measured;
}
