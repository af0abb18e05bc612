#pragma once

#include <wx/string.h>

// The window's view of the device state, which lives as long as the process.
int BoardCount();             // boards in the board list
wxString SerialText();        // serial number of the board opened last, "" when none
void ReleaseSerial();         // clears the serial number buffer at shutdown
void CloseSelectedBoard();    // closes the selected board if one is open
void ResetDeviceState();      // program-start contents, for tests
