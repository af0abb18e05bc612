#pragma once

// For the start-up benchmark only: when RVX51_REPORT_READY is set, the program draws its main
// window, writes one line, "ready rss=<kB> hwm=<kB>", to its standard output and closes the
// window, which ends it. With RVX51_REPORT_PAGE_SWITCH=N as well, the line goes on with
// " switch_us=<microseconds>": the mean of N switches between the notebook's pages, each drawn.
void ReportReadyIfAsked();
