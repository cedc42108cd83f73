#include "cat/memory_write_command.h"

namespace veltrano {

std::string memoryWriteCommand(const ChannelRecord& f) {
  return "MW" + f.split + " " + f.channel + f.frequency + f.mode + f.lockout + f.toneOn + f.toneNumber + " ;";
}

}  // namespace veltrano
