#include "keys/frame_key_release.h"

#include <wx/toplevel.h>

#include "keys/frame_capture_state.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>

namespace {
gboolean KeyReleased(GtkWidget*, GdkEventKey* event, gpointer) {
  HeldModifiers.Release(rvx51::ModifierKeyOf(WXK_NONE, event->hardware_keycode));
  TestKeyHeld.Release(event->hardware_keycode);
  return FALSE;  // the release goes on to the focused control
}
}  // namespace

void FollowKeyReleases(wxTopLevelWindow* window) {
  g_signal_connect(window->GetHandle(), "key-release-event", G_CALLBACK(KeyReleased), nullptr);
}
#else
void FollowKeyReleases(wxTopLevelWindow*) {}
#endif
