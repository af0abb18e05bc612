#pragma once

#include <vector>

class wxWindow;

// The controls of a parent that can take the keyboard, as a person reads them: row by row, left
// to right. Controls whose middles lie less than half a row apart share a row.
std::vector<wxWindow*> ControlsAsRead(const wxWindow* parent);

// Tab goes through a page's controls in that order, not in the order they were made (every
// row's check boxes before the first key button).
void OrderTabsAsRead(wxWindow* page);
