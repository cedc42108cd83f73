// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/text.h"
#include "logbook/adif_export.h"
#include "version.h"

namespace veltrano {

namespace {

// Turns the words of the command line and the lines of a settings file into an Options, and prints
// those options back as text. One table, optionTable, drives both readers and the lists of names:
// parseOptions finds the row of a word, readValue fetches its value and apply stores it, while
// readSettings passes each line through readSetting to the same apply. Values are stored as they
// are read and a later one overwrites an earlier one, so the file's settings have to be in the
// base given to parseOptions for the command line to win. Reading stops at the first word or line
// in error, with the reason in Options::error. The origins map remembers where a setting last came
// from, for settingsText.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// inet_pton takes the whole text or nothing, so "::1" passes while "[::1]" and "::1:x" do not.
bool ipv6Address(const std::string& text) {
  in6_addr a{};
  return ::inet_pton(AF_INET6, text.c_str(), &a) == 1;
}

// "[ADDR:]PORT" into the options; false if it is not one. An IPv6 address
// stands in brackets before a port ("[::1]:4532"), or alone.
bool readRigServerPlace(const std::string& text, Options& o) {
  // Both parts are collected as text first, an empty one meaning "not given", so that a part left
  // out keeps the value the options already have.
  std::string address;
  std::string port = text;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    // Refuses a bracket that is never closed, and "[]", where the closing one stands at index 1.
    if (close == std::string::npos || close == 1) return false;
    address = text.substr(1, close - 1);
    // In "[::1]:4532" the bracket closes at index 4, the address is the 3 characters from index 1
    // and the port starts at index 6. "[::1]" ends at its bracket and gives no port; "[::1]4532"
    // is refused.
    if (close + 1 == text.size())
      port.clear();
    else if (text[close + 1] == ':')
      port = text.substr(close + 2);
    else
      return false;
    // An empty port is right only when the text ends at the bracket: "[::1]" passes, "[::1]:" does
    // not.
    if (!ipv6Address(address) || (port.empty() && close + 1 != text.size())) return false;
  } else if (ipv6Address(text)) {
    // A bare IPv6 address has to be recognised before the split at the last colon, which would
    // make address ":" and port "1" of "::1".
    address = text;
    port.clear();
  } else if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
    // ":4532" is refused; a port alone is written without a colon. Text with no colon at all stays
    // in port, so "localhost" fails the test for digits below.
    if (colon == 0) return false;
    address = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (!port.empty()) {
    // At most five digits keep std::stoi within an int; "99999" gets through here and is refused
    // by the range test after it.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const int number = std::stoi(port);
    if (number < 1 || number > 65535) return false;
    o.rigServerPort = number;
  } else if (address.empty()) {
    return false;
  }
  // Nothing can be refused from here on, nor after the port was stored above, so a text that is
  // not a place leaves the options untouched.
  if (!address.empty()) o.rigServerAddress = address;
  return true;
}

// The words of the command line after the one being read.
class Words {
 public:
  Words(const std::vector<std::string>& words, std::size_t& at) : words_(words), at_(at) {}
  // Only looks ahead; nothing is used up until take is called.
  const std::string* next() const { return at_ + 1 < words_.size() ? &words_[at_ + 1] : nullptr; }
  // The caller must have seen next() give a word, as there is no check here. With at_ at 2 this
  // returns word 3 and leaves at_ at 3.
  std::string take() { return words_[++at_]; }

 private:
  const std::vector<std::string>& words_;
  // The reading loop's own index, not a copy: a word taken here is skipped by the loop and not
  // read again as an option.
  std::size_t& at_;
};

// What may follow an option's name, joined to it by "=" or as the next word.
enum class Value {
  none,      // nothing: a joined value is an error
  required,  // a joined value, else the next word, whatever it is; never empty
  optional,  // a joined value, or the next word when takesNextWord accepts it
};

using ValueGiven = std::optional<std::string>;

// One option: the flag it sets and the text it fills, and for the few that
// need more, a step of their own (an error text, or empty).
struct OptionRow {
  // Written with its two dashes, which withoutDashes relies on to make the settings file's name.
  std::string_view name;
  std::string_view shortName = {};  // a one-letter form, if any
  // A setting may stand in the settings file as well. The rest (what the
  // program is to do this once, and the settings file itself) are given on
  // the command line only. --show-config prints every setting: none may be
  // a secret.
  bool setting = false;
  // A setting with a flag can also be given as yes or no, whatever stands here; see aSwitch.
  Value value = Value::none;
  bool Options::*flag = nullptr;
  std::string Options::*text = nullptr;
  // Runs last in apply, after the flag and the text are stored. The value is absent for an option
  // given bare or switched on by "yes"; a step may use it unchecked only where the row requires a
  // value and has no flag.
  std::string (*more)(Options&, const ValueGiven&, Words&) = nullptr;
  // Asked only for an optional value. Where it is null, as for --list-ports, the next word is
  // never taken and a value has to be joined with "=".
  bool (*takesNextWord)(const std::string& word) = nullptr;
  // A setting's value as --show-config prints it, where the flag or the
  // text alone does not say it.
  std::string (*shown)(const Options&) = nullptr;
};

// The port number is a template argument because the table holds plain function pointers, which
// cannot carry it. The device is used unchecked, since both readers refuse a required value that
// is missing or empty.
template <std::size_t port>
std::string setPortDevice(Options& o, const ValueGiven& device, Words&) {
  o.portDevices[port] = *device;
  // The settings file comes through here too, so com1 set there counts as given when a memory tool
  // asks for a radio.
  if (port == 0) o.com1Given = true;
  return "";
}

template <std::size_t port>
std::string portDevice(const Options& o) {
  return o.portDevices[port];
}

// Writes a place in the form readRigServerPlace reads: an address with a colon in it gets
// brackets, so "::1" and 4532 give "[::1]:4532".
std::string rigServerPlace(const Options& o) {
  const bool v6 = o.rigServerAddress.find(':') != std::string::npos;
  return (v6 ? "[" + o.rigServerAddress + "]" : o.rigServerAddress) + ":" + std::to_string(o.rigServerPort);
}

// The row has a flag, but "yes" alone would not tell where the server listens, so the place is
// shown while it is on.
std::string rigServerShown(const Options& o) { return o.rigServer ? rigServerPlace(o) : "no"; }

std::string listPortsForm(Options& o, const ValueGiven& form, Words&) {
  if (!form) return "";
  // A joined but empty value, "--list-ports=", is refused here as well; only the bare option comes
  // without a form.
  if (*form != "names") return "option '--list-ports' takes only =names, not '" + *form + "'";
  o.listPortNames = true;
  return "";
}

// The CSV file is already taken as the option's own value; this takes one word more. For
// "--import-csv a.csv b.str" that is "b.str". The word is taken whatever it looks like, a leading
// dash included.
std::string takeImportTarget(Options& o, const ValueGiven&, Words& rest) {
  if (!rest.next()) return "option '--import-csv' requires a CSV file and a memory file";
  o.importTarget = rest.take();
  return "";
}

std::string setRigServerPlace(Options& o, const ValueGiven& place, Words&) {
  // Without a place, as for a bare --rig-server or "rig-server = yes", the address and port stay
  // as they were.
  if (place && !readRigServerPlace(*place, o)) {
    return "option '--rig-server' needs [ADDRESS:]PORT, not '" + *place + "'";
  }
  return "";
}

std::string setRigServerClients(Options& o, const ValueGiven& count, Words&) {
  const std::string& text = *count;
  // Anything but one to three digits becomes 0, so that it falls to the same range test and
  // message as a number out of range. The limit on the length keeps std::stoi from overflowing.
  const int clients = allDigits(text) && text.size() <= 3 ? std::stoi(text) : 0;
  if (clients < 1 || clients > maxRigServerClients)
    return "option '--rig-server-clients' needs a number from 1 to " + std::to_string(maxRigServerClients) + ", not '" +
           text + "'";
  o.rigServerClients = clients;
  return "";
}

std::string rigServerClientsShown(const Options& o) { return std::to_string(o.rigServerClients); }

// Only checks, so that a wrong offset is refused at once instead of when the logbook is exported.
// The text itself is stored by apply and parsed again by exportAdif.
std::string checkUtcOffset(Options&, const ValueGiven& offset, Words&) {
  if (!adif::parseUtcOffset(*offset))
    return "option '--utc-offset' needs an offset such as +02:00 or -5, not '" + *offset + "'";
  return "";
}

// Lets "--export-adif --adx" keep the usual logbook name and still read --adx as an option. A file
// whose name starts with a dash has to be joined with "=".
bool notAnOption(const std::string& word) { return !word.starts_with("-"); }

// Tries the word on options that are thrown away, so that asking changes nothing. In "--rig-server
// foo" the word is no place; it is left for the loop, which reports it as an unexpected argument.
bool aRigServerPlace(const std::string& word) {
  Options scratch;
  return notAnOption(word) && readRigServerPlace(word, scratch);
}

// The order of the rows is the order in which settings and names are listed. A setting needs a
// shown function, a flag or a text, because settingsText falls back on the text without testing
// for null. The help text does not come from this table, so a new row needs its lines there too.
constexpr OptionRow optionTable[] = {
    {.name = "--com1", .setting = true, .value = Value::required, .more = setPortDevice<0>, .shown = portDevice<0>},
    {.name = "--com2", .setting = true, .value = Value::required, .more = setPortDevice<1>, .shown = portDevice<1>},
    {.name = "--com3", .setting = true, .value = Value::required, .more = setPortDevice<2>, .shown = portDevice<2>},
    {.name = "--com4", .setting = true, .value = Value::required, .more = setPortDevice<3>, .shown = portDevice<3>},
    {.name = "--simulator", .setting = true, .flag = &Options::simulator},
    {.name = "--no-handshake", .setting = true, .flag = &Options::noHandshake},
    {.name = "--trace", .setting = true, .value = Value::required, .text = &Options::traceFile},
    {.name = "--list-ports", .value = Value::optional, .flag = &Options::listPorts, .more = listPortsForm},
    {.name = "--export-adif",
     .value = Value::optional,
     .flag = &Options::exportAdif,
     .text = &Options::adifLogbook,
     .takesNextWord = notAnOption},
    {.name = "--utc-offset",
     .setting = true,
     .value = Value::required,
     .text = &Options::utcOffset,
     .more = checkUtcOffset},
    {.name = "--output", .value = Value::required, .text = &Options::adifOutput},
    {.name = "--adx", .setting = true, .flag = &Options::adx},
    {.name = "--export-csv", .value = Value::required, .text = &Options::exportCsv},
    {.name = "--import-csv", .value = Value::required, .text = &Options::importCsv, .more = takeImportTarget},
    {.name = "--read-memories", .value = Value::required, .text = &Options::readMemories},
    {.name = "--write-memories", .value = Value::required, .text = &Options::writeMemories},
    {.name = "--verify", .setting = true, .flag = &Options::verify},
    {.name = "--empty-transmit-halves", .flag = &Options::emptyTransmitHalves},
    {.name = "--rig-server",
     .setting = true,
     .value = Value::optional,
     .flag = &Options::rigServer,
     .more = setRigServerPlace,
     .takesNextWord = aRigServerPlace,
     .shown = rigServerShown},
    {.name = "--rig-server-any-user", .setting = true, .flag = &Options::rigServerAnyUser},
    {.name = "--rig-server-clients",
     .setting = true,
     .value = Value::required,
     .more = setRigServerClients,
     .shown = rigServerClientsShown},
    {.name = "--rig-server-vfo-mode", .setting = true, .flag = &Options::rigServerVfoMode},
    {.name = "--config", .value = Value::required, .text = &Options::configFile},
    {.name = "--no-config", .flag = &Options::noConfig},
    {.name = "--show-config", .flag = &Options::showConfig},
    {.name = "--help", .shortName = "-h", .flag = &Options::help},
    {.name = "--version", .flag = &Options::version},
};

const OptionRow* findOption(std::string_view name) {
  for (const OptionRow& row : optionTable) {
    // Names must match in full; no abbreviation is accepted. The test for an empty short name
    // keeps an empty word from matching every row that has none.
    if (row.name == name || (!row.shortName.empty() && row.shortName == name)) return &row;
  }
  return nullptr;
}

// A setting switched on by its name alone is switched by "yes" or "no" in a
// settings file, and by "--NAME=no" on the command line (over the file).
std::optional<bool> switchWord(const std::string& word) {
  // Just these two spellings count; "Yes", "on" or "1" are not switch words.
  if (word == "yes") return true;
  if (word == "no") return false;
  return std::nullopt;
}

// A row that also takes a value can be a switch: "--rig-server=no" turns the server off.
// --export-adif has a flag but is not a setting, so "--export-adif=no" names a logbook called
// "no".
bool aSwitch(const OptionRow& row) { return row.setting && row.flag; }

// The option's value as the command line gives it; an error text, or empty.
std::string readValue(const OptionRow& row, const std::string& name, ValueGiven& value, Words& rest) {
  // On entry value holds only what was joined with "="; a following word is fetched here where the
  // row allows it, which also moves the command line's index on.
  switch (row.value) {
    case Value::none:
      // "--simulator=maybe" stops here, while "--simulator=no" goes on to apply; the next line
      // refuses any value joined to an option that is no switch, as in "--help=no".
      if (value && aSwitch(row) && !switchWord(*value)) return "option '" + name + "' takes only =yes or =no";
      if (value && !aSwitch(row)) return "option '" + name + "' doesn't allow an argument";
      break;
    case Value::required:
      // The next word is taken even if it looks like an option: in "--trace --verify" the trace
      // file is named "--verify".
      if (!value && rest.next()) value = rest.take();
      // "--trace=" has a value, though an empty one, so no further word is taken for it and it is
      // refused here.
      if (!value || value->empty()) return "option '" + name + "' requires an argument";
      break;
    case Value::optional:
      // A joined value wins. Otherwise the next word is used only if the row's own test accepts
      // it; if not, the option stands without a value and the word is read in its own right.
      if (!value && rest.next() && row.takesNextWord && row.takesNextWord(*rest.next())) value = rest.take();
      break;
  }
  return "";
}

// What the option does with the value it was given; an error text, or empty.
std::string apply(const OptionRow& row, const ValueGiven& value, Words& rest, Options& o) {
  if (aSwitch(row) && value) {
    // A value that is no switch word, such as "4532" for rig-server, passes on to the lines below,
    // which set the flag and hand the value to the row's step.
    if (const std::optional<bool> on = switchWord(*value)) {
      o.*row.flag = *on;
      // "yes" does the same as the bare option: the step runs without a value, so rig-server does
      // not try to read "yes" as a place. "no" only clears the flag and skips the step.
      return *on && row.more ? row.more(o, std::nullopt, rest) : "";
    }
  }
  if (row.flag) o.*row.flag = true;
  // Without a value the text keeps what it had, which is how a bare --export-adif uses the default
  // logbook.
  if (row.text && value) o.*row.text = *value;
  return row.more ? row.more(o, value, rest) : "";
}

// The name must have at least two characters, or substr throws; the names in the table start with
// "--". The result is a view into the name passed in.
std::string_view withoutDashes(std::string_view name) { return name.substr(2); }

// A message in the command line's words ("option '--trace' ...") in those
// of the settings file ("'trace' ...").
std::string inFileWords(std::string message, std::string_view name) {
  // Lets the steps word their errors once, for the command line. From a file, "option
  // '--rig-server' needs ..." becomes "'rig-server' needs ..."; a message that starts differently
  // is left alone.
  const std::string commandLine = "option '--" + std::string(name) + "'";
  if (message.starts_with(commandLine)) message.replace(0, commandLine.size(), "'" + std::string(name) + "'");
  return message;
}

// One "name = value" line of a settings file; an error text, or empty.
std::string readSetting(std::string_view line, Options& o) {
  // Splits at the first "=", so a value may hold others: "trace = a=b" names the file "a=b".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "not a setting of the form 'name = value': '" + std::string(line) + "'";
  const std::string name(trimmed(line.substr(0, equals)));
  const std::string value(trimmed(line.substr(equals + 1)));
  // Names stand in the file without dashes, which are put in front here for the table. An empty
  // name or one with a dash of its own is reported as unknown.
  const OptionRow* row = name.empty() || name.starts_with('-') ? nullptr : findOption("--" + name);
  if (!row) return "unknown setting '" + name + "'";
  if (!row->setting) return "'" + name + "' is not a setting: give --" + name + " on the command line";
  // The bare name is not enough in a file: an option that takes no value on the command line must
  // say yes or no here. rig-server takes an optional value, so it is not held to these words and
  // may give a place instead.
  if (row->value == Value::none && !switchWord(value)) return "'" + name + "' takes yes or no, not '" + value + "'";
  // apply counts on this: the steps of settings such as com1 use their value without looking
  // whether there is one.
  if (value.empty()) return "'" + name + "' needs a value";
  // A line has no further words, so next() finds nothing on this empty list. The list and the
  // index are named variables because Words keeps references to both.
  const std::vector<std::string> noMoreWords;
  std::size_t at = 0;
  Words rest(noMoreWords, at);
  return inFileWords(apply(*row, value, rest, o), name);
}

}  // namespace

bool loopbackAddress(const std::string& address) {
  if (address == "localhost" || address == "::1") return true;
  in_addr a{};
  return ::inet_pton(AF_INET, address.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

std::string rigServerWarning(const Options& o) {
  if (!o.rigServer) return "";
  const std::string place = rigServerPlace(o);
  // Asked first, since an address open to other computers is the wider case; its message covers
  // --rig-server-any-user as well, so the test further down is left with loopback addresses only.
  if (!loopbackAddress(o.rigServerAddress)) {
    return "veltrano: warning: the rig server on " + place +
           " can be reached from other computers; whoever is let in can tune the radio and key its "
           "transmitter" +
           (o.rigServerAnyUser ? std::string(", and --rig-server-any-user lets everyone in\n")
                               : std::string("; only this computer's user running veltrano is let in "
                                             "without --rig-server-any-user\n"));
  }
  if (o.rigServerAnyUser)
    return "veltrano: warning: with --rig-server-any-user every user of this computer can tune the radio "
           "and key its transmitter through " +
           place + "\n";
  return "";
}

// Gives a text in just the cases where rigServerWarning does, so a condition changed in one has to
// be changed in the other.
std::string rigServerScreenWarning(const Options& o) {
  if (!o.rigServer) return "";
  const bool otherComputers = !loopbackAddress(o.rigServerAddress);
  // Both together must be tested first, or one of the milder texts below would be shown instead.
  if (otherComputers && o.rigServerAnyUser) return " RIG SERVER OPEN TO ALL NETWORKS ";
  if (otherComputers) return " RIG SERVER OPEN TO OTHER HOSTS ";
  if (o.rigServerAnyUser) return " RIG SERVER OPEN TO ALL USERS ";
  return "";
}

// The views point at the names in optionTable, which last as long as the program.
std::vector<std::string_view> optionNames() {
  std::vector<std::string_view> names;
  for (const OptionRow& row : optionTable) names.push_back(row.name);
  return names;
}

std::vector<std::string_view> settingNames() {
  std::vector<std::string_view> names;
  for (const OptionRow& row : optionTable)
    if (row.setting) names.push_back(withoutDashes(row.name));
  return names;
}

// Starts from base and changes only what the arguments name. On an error the options read so far
// come back with it, so a caller must look at error before using them.
Options parseOptions(const std::vector<std::string>& arguments, Options base) {
  Options o = std::move(base);
  bool exportCompanion = false;  // --output or --adx given
  // Words shares this index, so a round may use up several arguments: after "--import-csv a.csv
  // b.str" it stands on "b.str" and the next round starts behind it.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Only a long option joins its value with "=".
    const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
    // Without a "=" equals is npos, and substr then gives the whole word.
    const std::string name = word.substr(0, equals);
    const OptionRow* row = findOption(name);
    if (!row) {
      // No table name starts without a dash, so a stray word ends up here as well, and is told
      // apart from a misspelt option only by its first character.
      o.error = (word.starts_with("-") ? "unrecognized option '" : "unexpected argument '") + word + "'";
      return o;
    }
    ValueGiven value;
    if (equals != std::string::npos) value = word.substr(equals + 1);
    Words rest(arguments, i);
    o.error = readValue(*row, name, value, rest);
    // Runs only when the value was found good, because steps such as setPortDevice use it
    // unchecked.
    if (o.error.empty()) o.error = apply(*row, value, rest, o);
    if (!o.error.empty()) return o;
    // Replaces the note of the settings file's line if there was one. The key has no dashes, as in
    // readSettings, so that both write to the same entry.
    if (row->setting) o.origins.insert_or_assign(std::string(withoutDashes(row->name)), "command line");
    // Looked at after apply, so "--adx=no" does not count. An "adx = yes" from the settings file
    // does not either, so it can stay there while the program is run for other things.
    exportCompanion = exportCompanion || row->name == "--output" || (row->name == "--adx" && o.adx);
  }
  // Waits until every word is read, so that --output may come before --export-adif.
  if (exportCompanion && !o.exportAdif) o.error = "options '--output' and '--adx' go with '--export-adif'";
  if (!o.configFile.empty() && o.noConfig) o.error = "options '--config' and '--no-config' exclude each other";
  return o;
}

// Applies the lines as they come and stops at the first bad one; the settings before it stay
// applied. A name given twice keeps its last value and that line's number.
void readSettings(std::string_view text, const std::string& file, Options& o) {
  std::size_t number = 0;
  while (!text.empty()) {
    // Empty lines and comments are counted too, so the number matches what an editor shows.
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line end leaves nothing behind it, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // For files with CR LF line ends; trimmed takes away only spaces and tabs, so the CR would
    // otherwise become part of the value.
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = trimmed(line);
    // "#" starts a comment only at the head of a line; in "trace = a #b" it belongs to the file's
    // name.
    if (line.empty() || line.starts_with('#')) continue;
    if (const std::string error = readSetting(line, o); !error.empty()) {
      o.error = file + ":" + std::to_string(number) + ": " + error;
      return;
    }
    // The "=" is certain to be there, since readSetting has just accepted the line.
    const std::string_view name = trimmed(line.substr(0, line.find('=')));
    o.origins.insert_or_assign(std::string(name), "settings file, line " + std::to_string(number));
  }
}

std::string settingsText(const Options& o) {
  std::string out = "settings file: ";
  // The two reasons for having no file are told apart by --no-config.
  if (o.settingsFile.empty())
    out += o.noConfig ? "none (--no-config)\n" : "none (neither XDG_CONFIG_HOME nor HOME is set)\n";
  else
    out += o.settingsFile + (o.settingsFileRead ? "\n" : " (not there)\n");
  for (const OptionRow& row : optionTable) {
    if (!row.setting) continue;
    const std::string_view name = withoutDashes(row.name);
    std::string line = std::string(name) + " = ";
    // Comes before the flag, because rig-server has both and its flag alone would hide the address
    // and port.
    if (row.shown)
      line += row.shown(o);
    else if (row.flag)
      line += o.*row.flag ? "yes" : "no";
    else
      line += o.*row.text;
    // Lines the origins up at column 40, with at least two spaces before them: "simulator = yes"
    // is padded from 15 characters to 40, while a line of 45 grows to 47.
    line.resize(std::max<std::size_t>(line.size() + 2, 40), ' ');
    const auto origin = o.origins.find(name);
    // A setting without an entry in origins was named neither in the file nor on the command line.
    out += line + (origin != o.origins.end() ? origin->second : "default") + "\n";
  }
  return out;
}

// Written by hand, so a change to optionTable, to a default or to the limit on clients has to be
// repeated here, and a new setting also belongs in the list of settings near the end.
std::string helpText() {
  return "Usage: veltrano [OPTION]...\n"
         "Drive a Kenwood TS-850S transceiver over its IF-232C serial interface from an\n"
         "80x25 colour terminal. The title screen asks which of four ports the radio is\n"
         "on; the port runs at 4800 baud, 8 data bits, no parity, 2 stop bits.\n"
         "\n"
         "      --com1 DEVICE   device of port choice 1 (default /dev/ttyS0)\n"
         "      --com2 DEVICE   device of port choice 2 (default /dev/ttyS1)\n"
         "      --com3 DEVICE   device of port choice 3 (default /dev/ttyS2)\n"
         "      --com4 DEVICE   device of port choice 4 (default /dev/ttyS3)\n"
         "      --simulator     every port choice reaches a simulated TS-850S built in\n"
         "      --no-handshake  no RTS/CTS flow control, for a three-wire cable (receive,\n"
         "                        transmit, ground) whose clear-to-send never rises\n"
         "      --trace FILE    append every byte sent to and received from the radio\n"
         "                        to FILE, with the time (UTC) and the direction\n"
         "      --list-ports    list the serial ports of this computer and exit;\n"
         "                        --list-ports=names gives their names alone\n"
         "      --export-adif [FILE]  write the logbook FILE (default logbook.lgb) as\n"
         "                        ADIF 3.1 to standard output and exit\n"
         "      --utc-offset OFFSET  the logbook's local time is UTC+OFFSET (+02:00,\n"
         "                        -5); by default the computer's time zone (TZ)\n"
         "      --output FILE   write the ADIF to FILE instead: ADX (XML, UTF-8) when\n"
         "                        FILE ends in .adx, ADI otherwise\n"
         "      --adx           write ADX, which keeps notes with their letters in\n"
         "                        COMMENT_INTL; ADI spells them in ASCII\n"
         "      --export-csv NAME.str  write the memory file as CSV in CHIRP's columns\n"
         "                        to standard output and exit\n"
         "      --import-csv FILE.csv NAME.str  write the channels of a CHIRP CSV file\n"
         "                        to the memory file NAME.str and exit\n"
         "      --read-memories NAME.str  read the radio's 100 memory channels into the\n"
         "                        memory file NAME.str (a backup) and exit\n"
         "      --write-memories NAME.str  write the memory file NAME.str into the\n"
         "                        radio's memory channels (a restore) and exit; both\n"
         "                        use the radio on --com1 DEVICE or --simulator\n"
         "      --verify        with either: read back what was written and compare\n"
         "      --empty-transmit-halves  let a restore empty the transmit halves the\n"
         "                        radio holds that a full memory file has no line for\n"
         "      --rig-server [[ADDRESS:]PORT]  share the radio with Hamlib clients\n"
         "                        (radio \"NET rigctl\", model 2) on ADDRESS:PORT, by\n"
         "                        default 127.0.0.1:4532; only connections from\n"
         "                        this computer by the user running veltrano\n"
         "      --rig-server-any-user  let every client that reaches the port in,\n"
         "                        other users and other computers too\n"
         "      --rig-server-clients N  serve N clients at once (1 to 200, default 16)\n"
         "      --rig-server-vfo-mode  tell Hamlib clients to name the VFO in every\n"
         "                        command, as rigctld -o does (split programs read\n"
         "                        VFO B without switching to it; rigctl then needs\n"
         "                        a VFO in each command it is given)\n"
         "      --config FILE   read the settings from FILE instead of the usual file\n"
         "      --no-config     read no settings file\n"
         "      --show-config   print the settings in force, each with where it came\n"
         "                        from, and exit\n"
         "  -h, --help          display this help and exit\n"
         "      --version       output version information and exit\n"
         "\n"
         "A USB-serial adapter is usually /dev/ttyUSB0: veltrano --com1 /dev/ttyUSB0.\n"
         "Opening a serial port needs membership of its group, on Debian dialout:\n"
         "sudo usermod -aG dialout $USER, then log in again.\n"
         "\n"
         "Settings: com1, com2, com3, com4, simulator, no-handshake, trace, utc-offset,\n"
         "adx, verify, rig-server, rig-server-any-user, rig-server-clients and\n"
         "rig-server-vfo-mode may be kept in the settings file\n"
         "~/.config/veltrano/veltrano.conf (or\n"
         "$XDG_CONFIG_HOME/veltrano/veltrano.conf), one \"name = value\" a line, a switch\n"
         "as \"simulator = yes\". The command line wins (--simulator=no turns a switch\n"
         "off).\n"
         "\n"
         "Exit status: 0 after the quit key, 1 if the program could not start,\n"
         "2 for a wrong command line or settings file, 128+N after signal N. The\n"
         "file tools exit with 0 when every line was taken, 3 when some were reported\n"
         "and left out, 1 when nothing could be done; the memory tools with 0 when\n"
         "every channel was done, 3 when some channel was not (each is named), 1 when\n"
         "nothing was.\n"
         "See veltrano(1) for the keys.\n";
}

std::string versionText() { return std::string("veltrano ") + programVersion + "\n" + copyrightLines; }

// Brings its own line ends, as main prints it with fputs, which adds none.
std::string commandLineErrorText(const std::string& error) {
  return "veltrano: " + error + "\nTry 'veltrano --help' for more information.\n";
}

}  // namespace veltrano
