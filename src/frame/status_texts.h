#pragma once

// Status bar texts of the window's own operations (each begins with one blank).
namespace rvx51::status {
inline constexpr const char* kSaveAborted = " Save File Aborted";
inline constexpr const char* kLoadAborted = " Load File Aborted";
inline constexpr const char* kCustomerKeys = " Customer keys are used";
inline constexpr const char* kDefaultKeys = " Default key set for HIDMacros is used";
}  // namespace rvx51::status
