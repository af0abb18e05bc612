#include <gtk/gtk.h>

#include "keys/frame_key_capture_platform.h"
#include "model/key_tables.h"

namespace {
// The GDK key press the toolkit is handling, when the event is that press (a synthesised event
// has none): its state is the modifiers as the X server or compositor saw them at that press.
bool StateOfCurrentPress(const wxKeyEvent& event, guint& state) {
  GdkEvent* current = gtk_get_current_event();
  if (current == nullptr) return false;
  const bool isThis = current->type == GDK_KEY_PRESS && current->key.hardware_keycode == event.GetRawKeyFlags();
  if (isThis) state = current->key.state;
  gdk_event_free(current);
  return isThis;
}
}  // namespace

rvx51::Byte ModifiersAtKeyDown(const wxKeyEvent& event) {
  guint state = 0;
  if (!StateOfCurrentPress(event, state))
    return rvx51::ModifierBits(event.ControlDown(), event.ShiftDown(), event.AltDown());
  // AltGr (ISO_Level3_Shift) is Mod5 in the layouts that have one: it counts as Alt.
  return rvx51::ModifierBits((state & GDK_CONTROL_MASK) != 0, (state & GDK_SHIFT_MASK) != 0,
                             (state & (GDK_MOD1_MASK | GDK_MOD5_MASK)) != 0);
}

// A key-down's own GDK state is always the keyboard's at that press.
void ForgetModifiersReleasedElsewhere() {}

wxString KeyNameOfEvent(const wxKeyEvent& event) {
  const gchar* name = gdk_keyval_name(event.GetRawKeyCode());
  if (name != nullptr && *name != '\0') return wxString::FromUTF8(name);
  return wxString::Format("key code %u", event.GetRawKeyFlags());
}
