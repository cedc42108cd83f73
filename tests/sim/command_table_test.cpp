#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sim/command_table.h"
#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

TEST(CommandTable, HasOneRowPerCommand) {
  std::set<std::string_view> names;
  for (const CommandRow& row : commandTable()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(names.insert(row.name).second) << "duplicate row";
    ASSERT_EQ(row.name.size(), 2u);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(row.name[0])) &&
                std::isupper(static_cast<unsigned char>(row.name[1])));
    EXPECT_TRUE(row.set != nullptr || row.read != nullptr);
    EXPECT_FALSE(row.set != nullptr && row.read != nullptr && row.setShape == row.readShape)
        << "set and read forms cannot be told apart";
  }
}

// Every command text the program sends gets an answer other than "?;".
TEST(CommandTable, KnowsEveryCommandTheProgramSends) {
  constexpr const char* kProgramCommands[] = {
      "AI1;", "FL;", "PT;", "SL; SH;", "IF;", "sm;", "rm;", "rm1;", "rm2;", "rm3;", "rm0;", "id;", "vr;",
      "rd;", "ru;", "rc;", "rt0;", "rt1;", "xt0;", "xt1;", "sc0;", "sc1;", "mx0;", "mx1;", "lk0;", "lk1;",
      "tx;", "rx;", "fr0;", "fr1;", "fr2;", "ft0;", "ft1;", "ft2;", "md1;", "md2;", "md3;", "md4;",
      "md5;", "md6;", "FA00014200000;", "FB00007000000;", "fa00014195010;", "fb00007049000;", "up;", "dn;",
      "mc 05;fr2;;", "mr0 12;fr2;", "MW0 050000000000020008 ;MW0 050001419500020008 ;", "FL007009;fl;",
      "pt06;pt;", "sh07;sl07;sl;sh;;", "sl;sh;", "tn09;if;", "if;", "FB00014195000;fr1;md2;fr0;",
  };
  for (const char* text : kProgramCommands) {
    SCOPED_TRACE(text);
    Transceiver radio;
    EXPECT_EQ(radio.receive(text, Millis(0)).find('?'), std::string::npos);
  }
}

}  // namespace
}  // namespace veltrano::sim
