// GTK's drop-down lists and menus take the keyboard by a grab, which X reports to the window as
// a loss of focus; a dialog, or the window itself once X moves the focus into it, is a window
// this program's GDK knows. Anything else is another program's.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <initializer_list>

#include "frame/focus_owner.h"

namespace {

bool GrabbedHere(GdkDisplay* display) {
  if (gtk_grab_get_current() != nullptr) return true;
  GdkSeat* seat = gdk_display_get_default_seat(display);
  if (seat == nullptr) return false;
  // A desktop without a seat has neither device.
  for (GdkDevice* device : {gdk_seat_get_keyboard(seat), gdk_seat_get_pointer(seat)}) {
    if (device != nullptr && gdk_display_device_is_grabbed(display, device)) return true;
  }
  return false;
}

bool OwnWindow(GdkDisplay* display, Window window) {
  return gdk_x11_window_lookup_for_display(display, window) != nullptr;
}

// With the focus on the pointer's root, the window under the pointer has the keys: the window
// manager's frame, then the program's window inside it.
bool PointerOverOwnWindow(GdkDisplay* display, Display* server) {
  Window below = DefaultRootWindow(server);
  for (int depth = 0; depth < 4 && below != 0; ++depth) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x0 = 0, y0 = 0;
    unsigned mask = 0;
    if (!XQueryPointer(server, below, &root, &child, &rootX, &rootY, &x0, &y0, &mask)) return false;
    if (child != 0 && OwnWindow(display, child)) return true;
    below = child;
  }
  return false;
}

}  // namespace

bool FocusWentToAnotherProgram() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return true;
  if (GrabbedHere(display)) return false;
  // Wayland tells no client where the focus went.
  if (!GDK_IS_X11_DISPLAY(display)) return true;
  Display* server = GDK_DISPLAY_XDISPLAY(display);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(server, &focus, &revert);
  if (focus == PointerRoot) return !PointerOverOwnWindow(display, server);
  return focus == 0 || !OwnWindow(display, focus);
}
