#pragma once

// Lets the fixed-size controls draw whole at their sizes under GTK's default theme.
void ApplyCompactControlStyle();

// Message dialogs ask the window manager for a title bar with a close box only, no minimise or
// maximise box, as the toolkit's own title bars draw a dialog.
void ApplyDialogDecorations();
