#pragma once

// Whether the keyboard's focus, just taken from the window, went to another program: not to
// one of this program's own drop-down lists, menus or dialogs, nor back to the window itself.
bool FocusWentToAnotherProgram();
