#include "memory_db/database_menu.h"

namespace veltrano {

// The memory-channel database is not built yet: the key does nothing more
// than any unassigned key.
void databaseMenu(Context&) {}

}  // namespace veltrano
