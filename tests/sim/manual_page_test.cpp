// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page names every option that --help lists, in its synopsis and
// with an entry of its own under OPTIONS.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <variant>

#include "sim/command_line.h"

namespace veltrano::sim {
namespace {

// Compares the simulator's manual page with its --help text, so that an option listed in the help
// but absent from the page fails. The page is read as roff source and cut into sections, while the
// option names and values are picked out of the help by regular expressions. Names are put into
// roff spelling before they are looked for, and the comparison runs from the help to the page.
std::string manualPage() {
  std::ifstream in(VELTRANO_SIM_MANUAL_PAGE);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns the text from the heading line up to the next ".SH " line, or to the end of the page for
// the last section. A missing heading gives an empty string, in which no option is found.
std::string section(const std::string& page, const std::string& heading) {
  const std::size_t start = page.find(".SH " + heading + "\n");
  if (start == std::string::npos) return {};
  const std::size_t end = page.find("\n.SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// "--repeat-replies" as roff writes it, "\-\-repeat\-replies".
std::string roff(const std::string& option) {
  std::string out;
  for (char c : option) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// The option's name on a line, not the start of a longer name.
bool namesOption(const std::string& text, const std::string& option) {
  const std::string name = roff(option);
  // The search goes on one character after each hit, because a longer name may come before the
  // exact one.
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const std::size_t after = at + name.size();
    // When the name ends the text, compare and text[after] are still valid at that index, so the
    // end can be tested afterwards. A search for "--silent" would pass over "--silent-ms", where
    // an escaped hyphen follows.
    const bool longer = text.compare(after, 2, "\\-") == 0 || std::isalpha(static_cast<unsigned char>(text[after]));
    if (after == text.size() || !longer) {
      return true;
    }
  }
  return false;
}

std::set<std::string> helpOptions() {
  const std::string help = std::get<Usage>(parseCommandLine({"--help"})).text;
  // The third group is the long name. It must be the first thing on its line after blanks, or
  // follow "-h, ", so options mentioned within a description are not collected.
  const std::regex option("(^|\\n) +(-h, )?(--[a-z][a-z-]*)");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
    options.insert((*it)[3]);
  }
  return options;
}

TEST(ManualPage, NamesEveryOptionInTheSynopsisAndUnderOptions) {
  const std::string page = manualPage();
  ASSERT_FALSE(page.empty()) << "cannot read " << VELTRANO_SIM_MANUAL_PAGE;
  const std::string synopsis = section(page, "SYNOPSIS");
  const std::string options = section(page, "OPTIONS");
  const std::set<std::string> listed = helpOptions();
  // With an empty set the loop below would pass without checking anything. The thirteen options of
  // the command-line test with --help and --version make 15.
  ASSERT_GE(listed.size(), 15u) << "the --help text was not read";
  for (const std::string& option : listed) {
    SCOPED_TRACE(option);
    EXPECT_TRUE(namesOption(synopsis, option)) << "not in the synopsis";
    std::istringstream lines(options);
    bool entry = false;
    for (std::string line; std::getline(lines, line);) {
      // Lines starting with ".B" are the bold macros, .BR and .BI among them; a mention in running
      // text does not count as an entry.
      entry = entry || (line.starts_with(".B") && namesOption(line, option));
    }
    EXPECT_TRUE(entry) << "no entry under OPTIONS";
  }
}

// Each option that takes a value shows it, in the synopsis as in --help.
TEST(ManualPage, ShowsTheValueAnOptionTakes) {
  const std::string synopsis = section(manualPage(), "SYNOPSIS");
  const std::string help = std::get<Usage>(parseCommandLine({"--help"})).text;
  // A value is a word in capitals after one blank, which leaves out flags such as --trace.
  const std::regex withValue("\\n +(--[a-z][a-z-]*) ([A-Z]+) ");
  int seen = 0;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), withValue); it != std::sregex_iterator();
       ++it, ++seen) {
    SCOPED_TRACE((*it)[1].str());
    EXPECT_NE(synopsis.find(roff((*it)[1]) + "\\ \\fI" + (*it)[2].str() + "\\fP"), std::string::npos);
  }
  // Guards against a pattern that matches nothing: 11 of the options take a value.
  EXPECT_GE(seen, 11);
}

}  // namespace
}  // namespace veltrano::sim
