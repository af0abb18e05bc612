#pragma once

// Answering the toolkit's own modal dialogs from inside their modal loop.
#include <gtk/gtk.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A dialog of the toolkit's type `type` that is up, or nullptr.
inline GtkWidget* ShownDialog(GType type = GTK_TYPE_MESSAGE_DIALOG) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  for (GList* w = windows; w != nullptr; w = w->next)
    if (G_TYPE_CHECK_INSTANCE_TYPE(w->data, type) && gtk_widget_get_mapped(GTK_WIDGET(w->data)))
      dialog = GTK_WIDGET(w->data);
  g_list_free(windows);
  return dialog;
}

// The text a message dialog shows.
inline std::string DialogText(GtkWidget* dialog) {
  gchar* primary = nullptr;
  g_object_get(dialog, "text", &primary, nullptr);
  std::string text = primary ? primary : "";
  g_free(primary);
  return text;
}

inline std::string ButtonLabel(GtkWidget* dialog, int response) {
  GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
  return button ? gtk_button_get_label(GTK_BUTTON(button)) : "";
}

// Escape (the keycode `escape`) pressed on the dialog with a real key, the pointer over it so
// that it has the keyboard.
template <class Keyboard>
void PressEscapeOn(GtkWidget* dialog, Keyboard& keyboard, unsigned escape) {
  gtk_window_present(GTK_WINDOW(dialog));
  gint x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(GTK_WINDOW(dialog), &x, &y);
  gtk_window_get_size(GTK_WINDOW(dialog), &width, &height);
  wxUIActionSimulator().MouseMove(x + width / 2, y + height / 2);
  keyboard.Down(escape);
  keyboard.Up(escape);
}

class DialogAnswers {
 public:
  // Runs `answer` on the dialog once it is up; a dialog still up three seconds later is
  // cancelled and Stuck() says so, so that a test that fails does not hang.
  void WhenShown(std::function<void(GtkWidget*)> answer, GType type = GTK_TYPE_MESSAGE_DIALOG) {
    auto* timer = timers_.emplace_back(std::make_unique<wxTimer>()).get();
    timer->Bind(wxEVT_TIMER, [timer, answer = std::move(answer), type](wxTimerEvent&) {
      if (GtkWidget* dialog = ShownDialog(type))
        answer(dialog);
      else
        timer->StartOnce(50);
    });
    timer->StartOnce(50);
    auto* watchdog = timers_.emplace_back(std::make_unique<wxTimer>()).get();
    watchdog->Bind(wxEVT_TIMER, [this, type](wxTimerEvent&) {
      if (GtkWidget* dialog = ShownDialog(type)) {
        stuck_ = true;
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
      }
    });
    watchdog->StartOnce(3000);
  }
  bool Stuck() const { return stuck_; }

 private:
  std::vector<std::unique_ptr<wxTimer>> timers_;
  bool stuck_ = false;
};
