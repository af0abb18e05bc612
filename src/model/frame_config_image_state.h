#pragma once

#include "model/config_image.h"
#include "model/edit_history.h"

// The process-wide configuration image the window edits; it lives as long as the process.
inline rvx51::ConfigImage TheImage = rvx51::InitialImage();
inline auto& Configuration = TheImage.configuration;
inline auto& Modifier = TheImage.modifier;
inline auto& UsageID = TheImage.usageId;
// The names of its inputs, which the names page edits; they travel with the image.
inline rvx51::NamedInputs TheNames;

// What it was last read from (a board or a file), the steps made to it, and the image last
// read, stored, loaded or saved.
inline rvx51::PagesOrigin TheOrigin;
inline rvx51::EditHistory History;
inline rvx51::KeptImage Kept;
