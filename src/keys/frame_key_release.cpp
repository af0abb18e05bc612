#include "keys/frame_key_release.h"

#include <wx/toplevel.h>

#include "keys/frame_key_capture_state.h"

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
#include <wx/eventfilter.h>

#include <memory>

namespace {
// Elsewhere (Windows) a release goes to the control that has the keyboard, and every event
// passes the event filters first.
class KeyReleaseFilter : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_KEY_UP) return Event_Skip;
    const auto& key = static_cast<const wxKeyEvent&>(event);
    const unsigned position = rvx51::KeyPositionOfEvent(static_cast<int>(key.GetRawKeyCode()), key.GetRawKeyFlags());
    HeldModifiers.Release(rvx51::ModifierKeyOf(key.GetKeyCode(), position));
    TestKeyHeld.Release(position != 0 ? position : static_cast<unsigned>(key.GetKeyCode()));
    return Event_Skip;
  }
};
}  // namespace

void FollowKeyReleases(wxTopLevelWindow* window) {
  auto filter = std::make_shared<KeyReleaseFilter>();
  wxEvtHandler::AddFilter(filter.get());
  window->Bind(wxEVT_DESTROY, [window, filter](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == window) wxEvtHandler::RemoveFilter(filter.get());
    event.Skip();
  });
}
#endif
