// The session's own dialogue, end to end with a scripted standard input.
#include <gtest/gtest.h>

#include <regex>

#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

TEST(SessionE2e, EndOfInputAtTheFirstEntryIsFatal) {
  for (const auto& [program, module] : {std::pair{robust8(), "QZ18X78"}, {robust6(), "QZ18X56"}}) {
    RunResult r = run({.program = program, .input = ""});
    EXPECT_EQ(r.exit_status, 1);
    std::vector<std::string> out = lines(mask_clock(r.transcript));
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], std::string("  THIS IS VERSION /") + module +
                          "/ - RELEASE DATE JAN 1995   TODAY MM-DD-YYYY");
    EXPECT_TRUE(std::regex_match(
        out.back(), std::regex(std::string("Input past end of file in module ") + module +
                               "  at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << out.back();
  }
}

}  // namespace
}  // namespace robust::e2e
