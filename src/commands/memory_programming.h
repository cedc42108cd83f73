#pragma once
// C: writing a memory channel of the radio. The command layout and the
// frequency-and-mode questions live in common/, shared with the memory files.
#include "common/frequency_questions.h"
#include "common/memory_write_command.h"
