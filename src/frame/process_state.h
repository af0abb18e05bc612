#pragma once

// Set once the frame's start-up has run (from its first activation, or from the call queued
// when it was shown); lives as long as the process.
inline bool InitFlag = false;

// Returns every process-wide variable (image, capture state, device state, InitFlag) to its
// contents at program start, so that a fresh frame starts as the program does.
void ResetProcessState();
