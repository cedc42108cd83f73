// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// C: writing a memory channel of the radio. The command layout and the
// frequency-and-mode questions live in common/, shared with the memory files.
#include "cat/memory_write_command.h"
#include "dialogs/frequency_questions.h"
