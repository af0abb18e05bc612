#pragma once

class wxTopLevelWindow;

// Lets the board list follow the system's word that devices came or went, where listing costs
// more than a poll should (Windows: listing opens every board present, so a listing is kept a
// while, and made afresh when a HID device arrives or leaves). Elsewhere the timer's poll
// suffices.
void FollowDeviceNotices(wxTopLevelWindow* window);
