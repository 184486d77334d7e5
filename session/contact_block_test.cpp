/*
 * Compares the whole block, blanks included, for both systems with the 8-factor build, then checks
 * on Windows that the 6-factor build changes the names. The system is passed each time, so the
 * results don't depend on the host running the tests.
 */
#include "session/contact_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace robust {
namespace {

using Lines = std::vector<std::string>;

TEST(ContactBlock, PosixNamesTheManualPageAndTheInstalledExamples) {
  EXPECT_EQ(contact_block(config_8factor(), HostSystem::kPosix),
            (Lines{"       MANUAL   : man robust8",
                   "       OPTIONS  : robust8 --help",
                   "       README   : README.md OF THE SOURCES (INPUT FILES, REPORTS, CHECKS)",
                   "       EXAMPLES : share/doc/robust/examples (A WHOLE RUN TO COPY AND TRY)",
                   "       PROJECT  : THE ROBUST8 / ROBUST6 PROJECT (SEE ITS README.md)"}));
}

// On Windows everything is in the folder of the program, as the zip unpacks.
TEST(ContactBlock, WindowsNamesTheFilesBesideTheProgram) {
  EXPECT_EQ(contact_block(config_8factor(), HostSystem::kWindows),
            (Lines{"       MANUAL   : robust8-manual.html IN THE PROGRAM'S FOLDER",
                   "       OPTIONS  : robust8 --help",
                   "       README   : README.txt IN THE PROGRAM'S FOLDER (STARTING, FILES, REPORTS)",
                   "       EXAMPLES : KADO8.PAR, KADO8.DAT IN THE PROGRAM'S FOLDER (A RUN TO TRY)",
                   "       PROJECT  : THE ROBUST8 / ROBUST6 PROJECT (SEE README.txt, LICENSE.txt)"}));
  const Lines six = contact_block(config_6factor(), HostSystem::kWindows);
  // Stops the test here on a wrong count, since the indexing below, up to six[3], has no bounds
  // check.
  ASSERT_EQ(six.size(), 5u);
  EXPECT_EQ(six[0], "       MANUAL   : robust6-manual.html IN THE PROGRAM'S FOLDER");
  EXPECT_EQ(six[3], "       EXAMPLES : KADO6.PAR, KADO6.DAT IN THE PROGRAM'S FOLDER (A RUN TO TRY)");
  // The README line is the longest at exactly 79 characters, so one more letter in it fails here;
  // the streamed line shows which one grew.
  for (const std::string& line : six) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
}  // namespace robust
