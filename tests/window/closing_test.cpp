// Closing the window while the pages hold changes: the question, answered by the test and
// through the real dialog (Escape a real key event, XTest).
#include "files/config_file.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "edit_keys.h"

namespace {

// Closing: at once while the image is kept, else after the person's answer.
class Closing : public Edits {
 protected:
  bool Closed(wxWeakRef<HID_TestFrm>& alive) {
    if (!WaitUntil([&] { return alive.get() == nullptr; }, 1000)) return false;
    frame = nullptr;
    return true;
  }
};

TEST_F(Closing, AKeptImageClosesWithoutAsking) {
  wxWeakRef<HID_TestFrm> alive(frame);
  ClickButton(frame->WxButton4);
  EXPECT_TRUE(Closed(alive));
  EXPECT_TRUE(questions.empty());
}

TEST_F(Closing, CancelLeavesEverythingAsItWas) {
  Choose(frame->FunctionChoice(1), 2);
  const ConfigImage edited = TheImage;
  wxWeakRef<HID_TestFrm> alive(frame);
  messageAnswer = wxID_CANCEL;
  EXPECT_FALSE(frame->Close());
  ChooseItem(wxID_EXIT);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0], "The pages hold changes that are not stored on a board or saved to a file.");
  EXPECT_FALSE(Closed(alive));
  ASSERT_NE(frame->WxTimer1, nullptr) << "no shutdown ran";
  EXPECT_TRUE(frame->WxTimer1->IsRunning());
  EXPECT_EQ(TheImage, edited);
  EXPECT_EQ(Title(frame), "*RVX51 Configuration Utility");
}

TEST_F(Closing, CloseWithoutSaving) {
  Choose(frame->FunctionChoice(1), 2);
  wxWeakRef<HID_TestFrm> alive(frame);
  messageAnswer = wxID_NO;
  ClickButton(frame->WxButton4);
  EXPECT_TRUE(Closed(alive));
  EXPECT_TRUE(dialogs.empty()) << "no Save dialog";
}

TEST_F(Closing, SaveClosesOnlyOnceTheFileWasSaved) {
  Choose(frame->FunctionChoice(1), 2);
  const ConfigImage edited = TheImage;
  wxWeakRef<HID_TestFrm> alive(frame);
  messageAnswer = wxID_YES;
  fileAnswer = std::nullopt;
  frame->Close();
  EXPECT_FALSE(Closed(alive)) << "the Save dialog was cancelled";
  EXPECT_EQ(StatusText(frame), " Save File Aborted");
  fileAnswer = Path("closing");
  frame->Close();
  EXPECT_TRUE(Closed(alive));
  ConfigImage saved = InitialImage();
  ASSERT_TRUE(LoadConfigFile(Path("closing.xml").ToStdString(), saved).ok);
  EXPECT_EQ(saved, edited);
}

TEST_F(Closing, AForcedCloseNeverAsks) {
  Choose(frame->FunctionChoice(1), 2);
  wxWeakRef<HID_TestFrm> alive(frame);
  frame->Close(true);
  EXPECT_TRUE(Closed(alive));
  EXPECT_TRUE(questions.empty());
}

// The real dialog, answered through its own buttons and by Escape.
class RealDialog : public Closing {
 protected:
  void BeforeFrame() override {
    Closing::BeforeFrame();
    ShowMessageDialog() = savedMessages;
  }
};

TEST_F(RealDialog, ItsButtonsAndEscape) {
  Choose(frame->FunctionChoice(1), 2);
  wxWeakRef<HID_TestFrm> alive(frame);
  std::string text, labels;
  WhenShown([&](GtkWidget* dialog) {
    text = DialogText(dialog);
    labels = ButtonLabel(dialog, GTK_RESPONSE_YES) + "|" + ButtonLabel(dialog, GTK_RESPONSE_NO) + "|" +
             ButtonLabel(dialog, GTK_RESPONSE_CANCEL);
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL)));
  });
  EXPECT_FALSE(frame->Close());
  EXPECT_EQ(text, "The pages hold changes that are not stored on a board or saved to a file.");
  EXPECT_EQ(labels, "Save\u2026|Close without saving|Cancel");

  // Escape, pressed on the dialog with a real key.
  XKeyboard keyboard;
  ASSERT_TRUE(keyboard.Open());
  bool escaped = false;
  WhenShown([&](GtkWidget* dialog) {
    PressEscapeOn(dialog, keyboard, kEsc);
    escaped = true;
  });
  EXPECT_FALSE(frame->Close());
  EXPECT_TRUE(escaped);
  EXPECT_FALSE(dialogAnswers.Stuck()) << "Escape did not answer the dialog";
  EXPECT_TRUE(alive.get() != nullptr);

  WhenShown([&](GtkWidget* dialog) {
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO)));
  });
  frame->Close();
  EXPECT_TRUE(Closed(alive));
}

// The question asks the window manager for no minimise or maximise box, and its buttons keep the
// theme's spacing: the main window's compact style is for the main window's controls.
TEST_F(RealDialog, NoMinimiseOrMaximiseAndTheThemesSpacing) {
  Choose(frame->FunctionChoice(1), 2);
  bool decorated = false;
  GdkWMDecoration decorations{};
  GtkBorder question{}, exit{};
  const auto padding = [](GtkWidget* widget) {
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    GtkBorder border;
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &border);
    return border;
  };
  WhenShown([&](GtkWidget* dialog) {
    decorated = gdk_window_get_decorations(gtk_widget_get_window(dialog), &decorations);
    question = padding(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL));
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  });
  EXPECT_FALSE(frame->Close());
  exit = padding(frame->WxButton4->GetHandle());
  ASSERT_TRUE(decorated) << "no decorations asked for";
  EXPECT_EQ(decorations & (GDK_DECOR_MINIMIZE | GDK_DECOR_MAXIMIZE), 0);
  EXPECT_NE(decorations & GDK_DECOR_TITLE, 0);
  EXPECT_GT(question.top + question.bottom, exit.top + exit.bottom)
      << "the theme's " << question.top << "+" << question.bottom << " against the compact " << exit.top << "+"
      << exit.bottom;
}

}  // namespace
