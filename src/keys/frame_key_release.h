#pragma once

class wxTopLevelWindow;

// Lets the held modifier keys follow every key release in a window, whichever control has the
// keyboard: wxWidgets has a hook for key presses (the char hook) but none for releases.
void FollowKeyReleases(wxTopLevelWindow* window);
