#pragma once

// Status bar texts of the window's own operations (each begins with one blank).
namespace rvx51::status {
inline constexpr const char* kSaveAborted = " Save File Aborted";
inline constexpr const char* kAssignmentsExported = " Assignments exported";
inline constexpr const char* kAssignmentsNotExported = " Can't export assignments";
inline constexpr const char* kLoadAborted = " Load File Aborted";
inline constexpr const char* kCustomerKeys = " Customer keys are used";
inline constexpr const char* kDefaultKeys = " Default key set for HIDMacros is used";
// Put before the range text of the field that blocked a Store or a Save.
inline constexpr const char* kNotStored = " Not stored:";
inline constexpr const char* kNotSaved = " Not saved:";
}  // namespace rvx51::status
