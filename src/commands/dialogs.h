#pragma once
// The command dialogs and operations the key dispatcher runs. Each reads and
// may replace pendingCommand; the dispatcher then appends "IF;".
namespace veltrano {

class Context;

// On/off toggles and transmit/receive.
void toggleFunction(Context& cx);
void transmitReceiveToggle(Context& cx);

// Receive and transmit source, memory channel selection.
void sourceSelection(Context& cx);
void memoryChannelSelection(Context& cx);

// Mode selection.
void modeSelection(Context& cx);

// Frequency entry.
void frequencyEntry(Context& cx);

// Memory channel programming.
void memoryChannelProgramming(Context& cx);

// Filter, pitch, passband and meter dialogs.
void filterSelection(Context& cx);
void cwPitchSelection(Context& cx);
void passbandSelection(Context& cx);
void meterSelection(Context& cx);
void meterRead(Context& cx);

// Tuning steps and A=B.
void tuneUpDown(Context& cx);
void stepIncrease(Context& cx);
void stepDecrease(Context& cx);
void copyActiveVfo(Context& cx);

// Tone selection.
enum class ToneDirection { up, down };
void toneStep(Context& cx, ToneDirection direction);

}  // namespace veltrano
