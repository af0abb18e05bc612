#pragma once

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

#include "device/board_check.h"
#include "device/board_session.h"

// The process-wide device state the window works on: the board list, the selected board and
// the serial number of the board opened last. Touched on the GUI thread only.
rvx51::BoardSession& Boards();

// Where boards come from for the rest of the process (hidapi unless this is called), and
// what the user must be told about it (simulated board files that were refused).
void InstallBoardBackend(std::unique_ptr<rvx51::HidBackend> backend, std::vector<std::string> messages = {});
const std::vector<std::string>& BackendMessages();

int BoardCount();           // boards in the board list
wxString SerialText();      // serial number of the board opened last, "" when none
void ReleaseSerial();       // clears the serial number at shutdown
void CloseSelectedBoard();  // closes the selected board if one is open
// Program-start state for tests: no board list, and a backend with no boards at all.
void ResetDeviceState();

// The board a look on activation found changed by another program, as the list names it; empty
// once a Fetch or a Store made the pages its again, or when none was found changed.
const wxString& BoardChangedElsewhere();

// What a board holds after a Store from here that the pages did not make (a set's), so that a
// later Store from the pages looks for another program's change against it.
void RememberBoard(const rvx51::BoardRef& board, rvx51::BoardMemory memory);
