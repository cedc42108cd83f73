#include "support/fake_platform.h"

#include "link/program.h"
#include "link/transfers.h"

namespace veltrano::testing {

void FakeSerial::open(const std::string& device) {
  opened.push_back(device);
  if (failOpen) throw PlatformError(failOpen, device + ": cannot open");
  open_ = true;
}

void FakeSerial::write(std::string_view text) {
  if (!open_) throw PlatformError(errorClass::deviceFault, "not open");
  if (failWrite) throw PlatformError(failWrite, "write failed");
  wire.append(text);
  writes.emplace_back(text);
  if (responder) input += responder(text);
}

std::size_t FakeSerial::waiting() {
  if (failWaiting) throw PlatformError(failWaiting, "device gone");
  return open_ ? input.size() : 0;
}

std::string FakeSerial::takeAll() {
  std::string out;
  out.swap(input);
  return out;
}

void FakeWaiter::wait(const WaitRequest& request) {
  requests.push_back(request);
  if (request.timeoutMs >= 0) {  // a timed wait just lets the time pass
    clock_.ms += request.timeoutMs;
    return;
  }
  if (script.empty()) throw ScriptExhausted{};
  Step s = script.front();
  script.pop_front();
  for (auto& k : s.keys) keyboard_.typed.push_back(k);
  serial_.input += s.radio;
  if (s.action) s.action();
  clock_.ms += 10;
}

Rig::Rig() = default;

Rig& Rig::key(const std::string& k) { return step(Step{{k}, ""}); }

Rig& Rig::keys(const std::string& ordinaryKeys) {
  for (char c : ordinaryKeys) key(std::string(1, c));
  return *this;
}

Rig& Rig::radio(const std::string& chars) { return step(Step{{}, chars}); }

Rig& Rig::then(std::function<void()> action) { return step(Step{{}, "", std::move(action)}); }

Rig& Rig::step(Step s) {
  waiter.script.push_back(std::move(s));
  return *this;
}

int Rig::runProgram() {
  try {
    startProgram(cx);
  } catch (const ScriptExhausted&) {
    return -1;
  } catch (const ProgramEnd& e) {
    return e.exitCode;
  }
}

bool Rig::run(const std::function<void(Context&)>& routine) {
  try {
    routine(cx);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

void Rig::startedOnPort1() {
  cx.state = ProgramState{};
  cx.state.link.comPortChoice = "1";
  cx.state.commands.toggleState = 1;
  cx.state.display.blankLine = std::string(80, ' ');
  cx.state.commands.tuningStep = 1;
  loadToneTable(cx);
  cx.openRadioPort();
  cx.armReception();
}

std::string IfReply::text() const {
  std::string s = "IF" + frequencyHz + "     " + offset;
  s += rit;
  s += xit;
  s += ' ';
  s += channel;
  s += transmit;
  s += mode;
  s += function;
  s += scan;
  s += split;
  s += tone;
  s += toneNumber;
  s += ' ';
  return s;
}

}  // namespace veltrano::testing
