// SPDX-License-Identifier: GPL-3.0-or-later
// The program state made, moved and destroyed where the types of all its
// groups are complete: those of the subsystems above core/ included.
#include "core/program_state.h"
#include "logbook/logbook_state.h"
#include "memory_db/memory_db_state.h"

namespace veltrano {

ProgramState::ProgramState() : memoryDb(std::make_unique<MemoryDbState>()), logbook(std::make_unique<LogbookState>()) {}

ProgramState::~ProgramState() = default;

ProgramState::ProgramState(ProgramState&&) noexcept = default;

ProgramState& ProgramState::operator=(ProgramState&&) noexcept = default;

}  // namespace veltrano
