// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the keys of the radio screen do, one function a key or a group of
// keys (the table in dispatcher.cpp says which). Each either queues its
// command in pendingCommand at once or first asks on the message row for what
// the command needs; the dispatcher then appends "IF;", so the next cycle
// sends the command and reads back the status it changed.
namespace veltrano {

class Context;

// F5, F9, I, L, X: the key's command with 1 or 0 in turn, one alternation
// shared by the five keys; F10: receive when the radio last reported
// transmit, else transmit (toggles.cpp).
void toggleFunction(Context& cx);
void transmitReceiveToggle(Context& cx);

// F1 and F2: which VFO or the memory the receiver or the transmitter takes its
// frequency from; F3: a memory channel by its two digits (source_selection.cpp).
void sourceSelection(Context& cx);
void memoryChannelSelection(Context& cx);

// F4: a mode by its digit (mode_selection.cpp).
void modeSelection(Context& cx);

// A and B: a frequency typed in MHz for VFO A or B (frequency_entry.cpp).
void frequencyEntry(Context& cx);

// C: writes a memory channel from the active VFO or from a frequency and
// mode typed in (memory_programming.cpp).
void memoryChannelProgramming(Context& cx);

// F, P, W, S, R: the receiver's filters, the CW pitch, the passband presets,
// which transmit meter to read, and reading it (settings_dialogs.cpp,
// meter_selection.cpp).
void filterSelection(Context& cx);
void cwPitchSelection(Context& cx);
void passbandSelection(Context& cx);
void meterSelection(Context& cx);
void meterRead(Context& cx);

// Up and Down tune by the step; Right and Left change the step (tuning.cpp,
// tuning_step.cpp); "=" copies the active VFO to the other. F6 and F7 move
// the RIT/XIT offset one radio step (20 Hz) down or up (tuning.cpp). A held
// key's presses counted while its last step was on the line
// (CommandState::presses) make one step of that many.
void tuneUpDown(Context& cx);
void offsetStep(Context& cx);
void stepIncrease(Context& cx);
void stepDecrease(Context& cx);
void copyActiveVfo(Context& cx);

// T and t: the next tone up or down (tone_step.cpp).
enum class ToneDirection { up, down };
void toneStep(Context& cx, ToneDirection direction);

}  // namespace veltrano
