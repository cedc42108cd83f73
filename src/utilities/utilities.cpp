#include "utilities/utilities.h"

namespace veltrano {

// Date and time is not built yet: its key does nothing more than an
// unassigned key.
void showDateTime(Context&) {}

}  // namespace veltrano
