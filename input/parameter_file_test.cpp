#include "input/parameter_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_end.h"
#include "format/printer.h"
#include "input/item_reader.h"

namespace robust {
namespace {

TEST(ParameterFile, BaseNames) {
  struct Case {
    std::string typed;
    bool too_long;
    std::string base_name;
    std::string file_name;
  };
  const std::vector<Case> cases = {
      {"KADO8.PAR", false, "KADO8", "KADO8.PAR"},
      {"DATA.PAR", false, "DATA", "DATA.PAR"},
      {"EXPERIMENT", false, "EXPERIM", "EXPERIM.PAR"},  // cut to 7 without a message
      {"ABCDEFG.PAR", false, "ABCDEFG", "ABCDEFG.PAR"},  // 11 characters: the longest allowed
      {"ABCDEFGH.PAR", true, "", ""},                    // 12 characters
      // the extension in any letter case: the file is opened as typed
      {"weld8.par", false, "weld8", "weld8.par"},
      {"WELD8.PAR", false, "WELD8", "WELD8.PAR"},
      {"Weld8.Par", false, "Weld8", "Weld8.Par"},
      {"exp.pAR", false, "exp", "exp.pAR"},
      {"abcdefg.par", false, "abcdefg", "abcdefg.par"},
      {"ABCDEFGH.par", true, "", ""},
      {"experiment.Par", true, "", ""},
      {".PAR", false, "", ".PAR"},
      {".par", false, "", ".par"},
      {"A.PAR.PAR", false, "A.PAR", "A.PAR.PAR"},
      {"A.PAR.par", false, "A.PAR", "A.PAR.par"},
      {"X", false, "X", "X.PAR"},
      {"DATA.PA", false, "DATA.PA", "DATA.PA.PAR"},
      {"DATA.PARX", false, "DATA.PA", "DATA.PA.PAR"},  // no extension: cut to 7
      {"PAR", false, "PAR", "PAR.PAR"},
  };
  for (const Case& c : cases) {
    const BaseNameResult r = base_name_for(c.typed);
    EXPECT_EQ(r.too_long, c.too_long) << c.typed;
    if (!c.too_long) {
      EXPECT_EQ(r.base_name, c.base_name) << c.typed;
      EXPECT_EQ(r.file_name, c.file_name) << c.typed;
    }
  }
}

// A three-level factor's items on one line.
std::string three_level(const std::string& letter, const std::string& description) {
  return letter + "," + description + ",3,LOW,MID,HIGH\n";
}

std::string factors_from(int first, int last) {
  const std::string names[] = {"", "AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH"};
  std::string items;
  for (int f = first; f <= last; ++f)
    items += three_level(std::string(1, static_cast<char>('A' + f - 1)), names[f] + " SETTING");
  return items;
}

struct Read {
  ParameterVerdict verdict;
  std::string console;
  FactorSet factors;
};

Read read(const std::string& file_text, FactorSet factors = {}) {
  ItemReader file(file_text);
  Printer out(Printer::Kind::kConsole);
  const ParameterVerdict verdict = read_parameter_file(file, out, factors);
  return {verdict, out.take(), factors};
}

TEST(ParameterFile, EightFactorsWithATwoLevelFirstFactor) {
  // The title's part after the comma reads as number items, SERIES and A, both 0 and skipped
  // like the 0 that follows.
  const std::string file =
      "WAFER ETCH, SERIES A\n"
      "0\n"
      "8\n"
      "TEMP,TEMPERATURE OF BATH,2,120DEG C,140DEG C\n" +
      factors_from(2, 8) + "0,0\n";
  const Read r = read(file);
  ASSERT_EQ(r.verdict, ParameterVerdict::kAccepted) << r.console;
  EXPECT_EQ(r.console, " NF = 8 \n");
  EXPECT_EQ(r.factors.TITLE, "WAFER ETCH");
  EXPECT_EQ(r.factors.NF, 8.0f);
  const FactorRecord& a = r.factors.factor[1];
  EXPECT_EQ(a.FLETTER, "T");
  EXPECT_EQ(a.FDESC, "  TEMPERATUR");
  EXPECT_EQ(a.NLEV, 2);
  EXPECT_EQ(a.LTEXT[1], "120DEG");
  EXPECT_EQ(a.LTEXT[2], "140DEG");
  const FactorRecord& h = r.factors.factor[8];
  EXPECT_EQ(h.FLETTER, "H");
  EXPECT_EQ(h.FDESC, "  HHH SETTIN");
  EXPECT_EQ(h.NLEV, 3);
  EXPECT_EQ(h.LTEXT[1], "LOW   ");
  EXPECT_EQ(h.LTEXT[2], "MID   ");
  EXPECT_EQ(h.LTEXT[3], "HIGH  ");
}

TEST(ParameterFile, TitleWithACommaFeedsTheFactorCount) {
  // The title ends at its comma; "SERIES" reads as 0 and is skipped, and 7 becomes NF.
  const std::string file = "ETCH RUN, SERIES 7\n" + factors_from(1, 7) + "0,0\n";
  const Read r = read(file);
  ASSERT_EQ(r.verdict, ParameterVerdict::kAccepted) << r.console;
  EXPECT_EQ(r.factors.TITLE, "ETCH RUN");
  EXPECT_EQ(r.factors.NF, 7.0f);
  EXPECT_EQ(r.factors.factor[7].FLETTER, "G");
}

TEST(ParameterFile, FiveFactorsLeaveDefaultsAbove) {
  const Read r = read("SMALL RUN\n5\n" + factors_from(1, 5) + "0\n0\n");
  ASSERT_EQ(r.verdict, ParameterVerdict::kAccepted) << r.console;
  EXPECT_EQ(r.console, " NF = 5 \n");
  for (int f = 6; f <= 8; ++f) {
    const FactorRecord& d = r.factors.factor[f];
    EXPECT_EQ(d.FLETTER, " ");
    EXPECT_EQ(d.FDESC, std::string(12, ' '));
    EXPECT_EQ(d.NLEV, 3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(d.LTEXT[k], "      ");
  }
}

TEST(ParameterFile, EveryAttemptStartsAfresh) {
  FactorSet set;
  set.base_name = "RUN";
  set = read("BIG RUN\n8\nA,FIRST,2,ONE,TWO\n" + factors_from(2, 8) + "0,0\n", set).factors;
  ASSERT_EQ(set.factor[8].FLETTER, "H");
  const Read r = read("SMALL RUN\n5\n" + factors_from(1, 5) + "0,0\n", set);
  ASSERT_EQ(r.verdict, ParameterVerdict::kAccepted);
  EXPECT_EQ(r.factors.base_name, "RUN");
  EXPECT_EQ(r.factors.TITLE, "SMALL RUN");
  EXPECT_EQ(r.factors.factor[1].NLEV, 3);
  EXPECT_EQ(r.factors.factor[1].LTEXT[3], "HIGH  ");
  EXPECT_EQ(r.factors.factor[6].FLETTER, " ");
  EXPECT_EQ(r.factors.factor[8].LTEXT[1], "      ");
}

TEST(ParameterFile, Rejections) {
  struct Case {
    const char* what;
    std::string file;
    ParameterVerdict verdict;
    std::string console;
  };
  const std::vector<Case> cases = {
      {"four factors", "T\n4\n", ParameterVerdict::kFactorsOutOfRange,
       "  NUMBER OF FACTORS = 4   IS OUT OF RANGE (5 TO 8)\n"
       "  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS\n"},
      {"nine factors", "T\n0\nNONE\n9\n", ParameterVerdict::kFactorsOutOfRange,
       "  NUMBER OF FACTORS = 9   IS OUT OF RANGE (5 TO 8)\n"
       "  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS\n"},
      {"negative count", "T\n-6\n", ParameterVerdict::kFactorsOutOfRange,
       "  NUMBER OF FACTORS =-6   IS OUT OF RANGE (5 TO 8)\n"
       "  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS\n"},
      {"eighth three-level factor", "T\n8\n" + factors_from(1, 7), ParameterVerdict::kRejected,
       " NF = 8 \n"
       " TOO  MANY  (3-LEVEL) FACTORS ?? ONLY 7 (3-LEVEL) FACTORS ALLOWED\n"
       " ?????\n"},
      {"second two-level factor",
       "T\n6\n" + factors_from(1, 2) + "C,COOLANT FLOW RATE,2,LOW,HIGH\n" + factors_from(4, 6) +
           "0,0\n",
       ParameterVerdict::kRejected,
       " NF = 6 \n"
       " ERROR IN PARAMETER FILE!  PARAMETER    COOLANT FL SHOULD BE A 3-LEVEL FACTOR\n"
       " ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE FIRST FACTOR\n"
       " =======\n"},
      {"end markers 0 and 1", "T\n5\n" + factors_from(1, 5) + "0,1\n", ParameterVerdict::kRejected,
       " NF = 5 \n"
       " CHAR1$  =0    PROCESS$ =1\n"
       " PARAMETER FILE HAVING MORE DATA ???\n"
       " ????\n"},
      {"end markers 0.0 and 0", "T\n5\n" + factors_from(1, 5) + "0.0,0\n",
       ParameterVerdict::kRejected,
       " NF = 5 \n"
       " CHAR1$  =0.0  PROCESS$ =0\n"
       " PARAMETER FILE HAVING MORE DATA ???\n"
       " ????\n"},
      {"more data before the markers", "T\n5\n" + factors_from(1, 5) + "F,EXTRA,3\n",
       ParameterVerdict::kRejected,
       " NF = 5 \n"
       " CHAR1$  =F    PROCESS$ =EXTRA\n"
       " PARAMETER FILE HAVING MORE DATA ???\n"
       " ????\n"},
      // A level count the plan cannot hold, and a fractional number of factors, are turned
      // back like the other faults of the file.
      {"first factor with four levels", "T\n5\nA,SPEED,4,1,2,3,4\n" + factors_from(2, 5) + "0,0\n",
       ParameterVerdict::kRejected,
       " NF = 5 \n"
       " ERROR IN PARAMETER FILE!  PARAMETER    SPEED      HAS 4 LEVELS\n"
       " ONLY 2 OR 3 LEVELS ALLOWED, AND 2 FOR THE FIRST FACTOR ONLY\n"
       " =======\n"},
      {"later factor with one level", "T\n5\n" + factors_from(1, 3) + "D,DWELL,1,10S\n",
       ParameterVerdict::kRejected,
       " NF = 5 \n"
       " ERROR IN PARAMETER FILE!  PARAMETER    DWELL      HAS 1 LEVELS\n"
       " ONLY 2 OR 3 LEVELS ALLOWED, AND 2 FOR THE FIRST FACTOR ONLY\n"
       " =======\n"},
      {"factor with no levels", "T\n5\nA,SPEED,0\n", ParameterVerdict::kRejected,
       " NF = 5 \n"
       " ERROR IN PARAMETER FILE!  PARAMETER    SPEED      HAS 0 LEVELS\n"
       " ONLY 2 OR 3 LEVELS ALLOWED, AND 2 FOR THE FIRST FACTOR ONLY\n"
       " =======\n"},
      {"fractional number of factors", "T\n6.5\n", ParameterVerdict::kRejected,
       "  NUMBER OF FACTORS = 6.5   IS NOT A WHOLE NUMBER\n"
       "  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS\n"},
      {"fraction out of range", "T\n4.5\n", ParameterVerdict::kFactorsOutOfRange,
       "  NUMBER OF FACTORS = 4.5   IS OUT OF RANGE (5 TO 8)\n"
       "  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS\n"},
  };
  for (const Case& c : cases) {
    const Read r = read(c.file);
    EXPECT_EQ(r.verdict, c.verdict) << c.what;
    EXPECT_EQ(r.console, c.console) << c.what;
  }
}

TEST(ParameterFile, FiveIsAcceptedAndEightAndSevenAtTheirLimits) {
  EXPECT_EQ(read("T\n7\n" + factors_from(1, 7) + "0,0\n").verdict, ParameterVerdict::kAccepted);
  EXPECT_EQ(read("T\n8\nA,X,2,P,Q\n" + factors_from(2, 8) + "0,0\n").verdict,
            ParameterVerdict::kAccepted);
  EXPECT_EQ(read("T\n5\nA,X,2,P,Q\n" + factors_from(2, 5) + "0,0\n").verdict,
            ParameterVerdict::kAccepted);
}

TEST(ParameterFile, QuotedItemsKeepTheirCommas) {
  const Read r = read("T\n5\n\"A\",\"RATE, ML\",3,\"1,5\",2.0,\"3\"\n" + factors_from(2, 5) +
                      "0,0\n");
  ASSERT_EQ(r.verdict, ParameterVerdict::kAccepted) << r.console;
  EXPECT_EQ(r.factors.factor[1].FDESC, "  RATE, ML  ");
  EXPECT_EQ(r.factors.factor[1].LTEXT[1], "1,5   ");
  EXPECT_EQ(r.factors.factor[1].LTEXT[2], "2.0   ");
  EXPECT_EQ(r.factors.factor[1].LTEXT[3], "3     ");
}

TEST(ParameterFile, AFileEndingEarlyIsFatal) {
  const std::vector<std::string> files = {
      "",
      "ONLY A TITLE\n",
      "T\n0\nNONE\n0\n",  // no number other than 0 after the title
      "T\n5\n" + factors_from(1, 4),
      "T\n5\n" + factors_from(1, 5),
      "T\n5\n" + factors_from(1, 5) + "0\n",  // the second marker missing
  };
  for (const std::string& file : files) {
    try {
      read(file);
      ADD_FAILURE() << "no fatal error for: " << file;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.message, "Input past end of file") << file;
    }
  }
}

}  // namespace
}  // namespace robust
