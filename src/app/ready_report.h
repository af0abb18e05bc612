#pragma once

// For the start-up benchmark only: when RVX51_REPORT_READY is set, the program writes one line,
// "ready rss=<kB> hwm=<kB>", to its standard output and closes its main window, which ends it.
void ReportReadyIfAsked();
