// Dialogs that are not built yet leave pendingCommand as the dispatcher set it.
#include "commands/dialogs.h"

namespace veltrano {

void toggleFunction(Context&) {}
void transmitReceiveToggle(Context&) {}
void sourceSelection(Context&) {}
void memoryChannelSelection(Context&) {}
void modeSelection(Context&) {}
void frequencyEntry(Context&) {}
void memoryChannelProgramming(Context&) {}
void filterSelection(Context&) {}
void cwPitchSelection(Context&) {}
void passbandSelection(Context&) {}
void meterSelection(Context&) {}
void meterRead(Context&) {}
void tuneUpDown(Context&) {}
void stepIncrease(Context&) {}
void stepDecrease(Context&) {}
void copyActiveVfo(Context&) {}
void toneStep(Context&, ToneDirection) {}

}  // namespace veltrano
