#include "utilities/utilities.h"

namespace veltrano {

// Date and time and the shell are not built yet: their keys do nothing more
// than an unassigned key.
void showDateTime(Context&) {}
void shellToDos(Context&) {}

}  // namespace veltrano
