#include "logbook/logbook.h"

namespace veltrano {

// The logbook is not built yet: its keys do nothing more than an unassigned key.
void logbookEntry(Context&) {}
void viewSessionLog(Context&) {}
void appendLogbook(Context&) {}
void displayLogbook(Context&) {}

}  // namespace veltrano
