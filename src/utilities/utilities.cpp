#include "utilities/utilities.h"

namespace veltrano {

// The shell is not built yet: its key does nothing more than an unassigned key.
void shellToDos(Context&) {}

}  // namespace veltrano
