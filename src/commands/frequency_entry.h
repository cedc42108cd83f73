#pragma once
// Reading a frequency typed in megahertz, on the message row (13) or the
// prompt row (2), behind a prompt already standing there.
#include "commands/frequency_units.h"

namespace veltrano {

class Context;

// Echoes from column 47 the keys ".", "/" and "0" to "9" (others are ignored),
// ends at Enter or after the eighth accepted key, clears the row, and returns
// the typed value in 10-Hz units.
TenHz readTypedFrequency(Context& cx, int row);

}  // namespace veltrano
