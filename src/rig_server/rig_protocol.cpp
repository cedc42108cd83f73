// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig_server/rig_protocol.h"

#include <algorithm>

namespace veltrano {

namespace {

// The rows whose command is a client's own, sent to the radio as it is.
bool isOwnCommand(const RigCommandRow& row) {
  return row.name == "send_cmd" || row.name == "send_cmd_rx" || row.name == "send_raw";
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next word from position at, or an empty one at the end of the line.
std::string_view nextWord(std::string_view line, std::size_t& at) {
  while (at < line.size() && blank(line[at])) ++at;
  const std::size_t start = at;
  while (at < line.size() && !blank(line[at])) ++at;
  return line.substr(start, at - start);
}

// A scan's first argument may be the memory ("g MEM 0"); only a client in
// VFO mode puts a VFO's name there.
bool mayBeFirstArgument(const RigCommandRow& row, std::string_view word) { return row.name == "scan" && word == "MEM"; }

char separatorFor(char prefix) {
  switch (prefix) {
    case '+':
      return '\n';
    case ';':
    case '|':
    case ',':
      return prefix;
    default:
      return 0;
  }
}

}  // namespace

RigArguments argumentsOf(const RigCall& call) { return {call.arguments, call.vfo, call.vfoMode}; }

std::vector<RigCall> RigSession::read(std::string_view line) {
  std::vector<RigCall> calls;
  std::size_t at = 0;
  for (;;) {
    while (at < line.size() && blank(line[at])) ++at;
    if (at >= line.size()) break;
    RigCall call;
    call.vfoMode = vfoMode_;
    call.separator = carriedSeparator_;
    carriedSeparator_ = 0;
    if (const char s = separatorFor(line[at]); s != 0) {
      call.separator = s;
      if (++at >= line.size()) break;
    }
    std::string_view word;
    if (line[at] == '\\') {
      word = nextWord(line, at);
    } else {
      word = line.substr(at, 1);
      ++at;
    }
    call.row = findRigCommand(word);
    if (!call.row) {
      // The rest of the line cannot be read as commands any more.
      call.error = rigError::invalid;
      calls.push_back(std::move(call));
      break;
    }
    if (std::size_t next = at; rigTakesVfo(*call.row)) {
      const std::string_view named = nextWord(line, next);
      if (isHamlibVfoName(named) && (vfoMode_ || !mayBeFirstArgument(*call.row, named))) {
        call.vfo = named;
        at = next;
      }
    }
    if (call.row->arguments < 0) {
      // Nothing after it on the line is read as another command.
      if (call.row->arguments == restOfLine && at < line.size() && blank(line[at])) ++at;
      call.arguments.emplace_back(line.substr(std::min(at, line.size())));
      at = line.size();
    }
    if (std::size_t next = at; nextWord(line, next) == "?" && rigQueryList(*call.row)) {
      call.query = true;
      call.arguments.emplace_back("?");
      at = next;
    }
    for (int i = call.query ? call.row->arguments : 0; i < call.row->arguments; ++i) {
      const std::string_view argument = nextWord(line, at);
      if (argument.empty()) {
        call.error = rigError::invalid;
        break;
      }
      call.arguments.emplace_back(argument);
    }
    if (call.row->name == "chk_vfo" && call.separator != 0) carriedSeparator_ = call.separator;
    const bool stop = call.error != 0;
    calls.push_back(std::move(call));
    if (stop) break;
  }
  return calls;
}

std::string formatAnswer(const RigCall& call, const RigAnswer& answer) {
  const RigCommandRow* row = call.row;
  const std::string report = "RPRT " + std::to_string(answer.error);
  if (call.query && answer.error == 0) {
    // The list on a line of its own, and a set's report after it.
    const std::string list = answer.values.empty() ? std::string() : answer.values[0].text;
    if (call.separator == 0) return list + "\n" + (row->sets ? report + "\n" : "");
    return std::string(row->name) + ": ?" + call.separator + list + call.separator + report + "\n";
  }
  if (call.separator == 0) {
    // Plain: a get gives its values a line each, a set its report.
    std::string text;
    for (const RigValue& v : answer.values) text += v.text + "\n";
    // rigctld shows the clock it could not read, and reports.
    if (answer.error != 0) return text + report + "\n";
    // A client's own command answers with the radio's reply alone, if any.
    if (row && isOwnCommand(*row)) return answer.values.empty() || answer.values[0].text.empty() ? "" : text;
    if (!row || row->sets || row->letter == 'q' || row->letter == 'Q') return report + "\n";
    // rigctld reports on this one even in the plain form.
    if (row->name == "get_lock_mode" || row->name == "get_separator" || row->name == "get_mode_bandwidths" ||
        row->name == "dump_caps" || row->name == "get_channel")
      text += report + "\n";
    return text;
  }
  if (!row) return report + "\n";
  const char sep = call.separator;
  // The extended probe answers its label alone; rigctld ends it with a
  // line end whatever the separator.
  if (row->name == "chk_vfo") {
    const std::string said = answer.values.empty() ? "0" : answer.values[0].text;
    return "ChkVFO: " + said + "\n" + std::string(sep == '\n' ? "" : "\n");
  }
  // The command as read: in VFO mode always with its VFO, the one in use
  // for a command that names none.
  std::string text = std::string(row->name) + ":";
  if (!call.vfo.empty())
    text += " " + call.vfo;
  else if (call.vfoMode)
    text += " currVFO";
  for (const std::string& a : call.arguments) text += " " + a;
  text += sep;
  for (const RigValue& v : answer.values) {
    text += v.label.empty() ? v.text : std::string(v.label) + ": " + v.text;
    // rigctld leaves out the separator after an empty reply to "w" and "W".
    const bool glued = v.text.empty() && (row->name == "send_cmd" || row->name == "send_cmd_rx");
    // The rig information and the capabilities end in a line end whatever
    // the separator.
    if (row->name == "get_rig_info" || row->name == "dump_caps")
      text += '\n';
    else if (!glued)
      text += sep;
  }
  return text + report + "\n";
}

}  // namespace veltrano
