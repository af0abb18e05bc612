#pragma once

class wxTopLevelWindow;

// Lets the board list follow the system's word that devices came or went, where listing costs
// more than a poll should (Windows: hidapi opens every HID interface present to list boards, so
// its listing is kept until a HID device arrives or leaves). Elsewhere the timer's poll suffices.
void FollowDeviceNotices(wxTopLevelWindow* window);
