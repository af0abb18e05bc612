#pragma once

// Lets the fixed-size controls draw whole at their sizes under GTK's default theme.
void ApplyCompactControlStyle();
