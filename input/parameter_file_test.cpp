#include "input/parameter_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_end.h"
#include "format/printer.h"
#include "input/item_reader.h"

namespace robust {
namespace {

// Each row gives a typed name and the parts expected from it. The cut file name has no column of
// its own; it is put together from the other columns in the loop.
TEST(ParameterFile, BaseNames) {
  struct Case {
    std::string typed;
    std::string folder, base_name, file_name;  // looked up first
    std::string cut_base_name;                 // then, when not found, the 8.3 habit's cut
  };
  // Exactly the longest base name accepted; one more letter makes it too long.
  const std::string long_base(200, 'W');
  // DATA.PA and DATA.PARX do not end in the extension, so .PAR is added to them whole, and the cut
  // to seven turns DATA.PARX into DATA.PA. A dot in the folder part, as in my.runs/, plays no
  // role.
  const std::vector<Case> cases = {
      {"KADO8.PAR", "", "KADO8", "KADO8.PAR", "KADO8"},
      {"DATA.PAR", "", "DATA", "DATA.PAR", "DATA"},
      {"EXPERIMENT", "", "EXPERIMENT", "EXPERIMENT.PAR", "EXPERIM"},
      {"weldstrength.par", "", "weldstrength", "weldstrength.par", "weldstr"},
      {"ABCDEFGH.PAR", "", "ABCDEFGH", "ABCDEFGH.PAR", "ABCDEFG"},
      // the extension in any letter case, kept as typed
      {"weld8.par", "", "weld8", "weld8.par", "weld8"},
      {"Weld8.Par", "", "Weld8", "Weld8.Par", "Weld8"},
      {".PAR", "", "", ".PAR", ""},
      {".par", "", "", ".par", ""},
      {"A.PAR.PAR", "", "A.PAR", "A.PAR.PAR", "A.PAR"},
      {"X", "", "X", "X.PAR", "X"},
      {"DATA.PA", "", "DATA.PA", "DATA.PA.PAR", "DATA.PA"},
      {"DATA.PARX", "", "DATA.PARX", "DATA.PARX.PAR", "DATA.PA"},
      // a folder part: the rules apply to the last part
      {"../weld/w.PAR", "../weld/", "w", "../weld/w.PAR", "w"},
      {"/data/weldstrength", "/data/", "weldstrength", "/data/weldstrength.PAR", "weldstr"},
      {"my.runs/EXPERIMENT.PAR", "my.runs/", "EXPERIMENT", "my.runs/EXPERIMENT.PAR", "EXPERIM"},
      {"weld/", "weld/", "", "weld/.PAR", ""},
      {long_base + ".PAR", "", long_base, long_base + ".PAR", "WWWWWWW"},
      {"../" + long_base, "../", long_base, "../" + long_base + ".PAR", "WWWWWWW"},
  };
  for (const Case& c : cases) {
    const BaseNameResult r = base_name_for(c.typed);
    EXPECT_FALSE(r.too_long) << c.typed;
    EXPECT_EQ(r.folder, c.folder) << c.typed;
    EXPECT_EQ(r.base_name, c.base_name) << c.typed;
    EXPECT_EQ(r.file_name, c.file_name) << c.typed;
    EXPECT_EQ(r.cut_base_name, c.cut_base_name) << c.typed;
    // The last four characters of the file name are the extension, as typed or added:
    // weldstrength.par must give weldstr.par, not weldstr.PAR.
    EXPECT_EQ(r.cut_file_name, c.folder + c.cut_base_name + c.file_name.substr(c.file_name.size() - 4))
        << c.typed;
  }
  // All three have a base name of 201 letters; neither the extension nor the folder part changes
  // the verdict. The failure message shows the length, as the name itself would be unwieldy.
  for (const std::string& typed : {long_base + "W", long_base + "W.par", "x/" + long_base + "W"})
    EXPECT_TRUE(base_name_for(typed).too_long) << typed.size();
}

// A three-level factor's items on one line.
std::string three_level(const std::string& letter, const std::string& description) {
  return letter + "," + description + ",3,LOW,MID,HIGH\n";
}

// Both ends are included and must lie within 1 to 8. The empty entry at index 0 lets names be
// indexed by factor number, so factor 2 gives "B,BBB SETTING,3,LOW,MID,HIGH". Since every line has
// three levels, a valid file with eight factors needs its first line written by hand.
std::string factors_from(int first, int last) {
  const std::string names[] = {"", "AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH"};
  std::string items;
  for (int f = first; f <= last; ++f)
    items += three_level(std::string(1, static_cast<char>('A' + f - 1)), names[f] + " SETTING");
  return items;
}

// The members stand in the order in which read() lists its results.
struct Read {
  ParameterVerdict verdict;
  std::string console;
  FactorSet factors;
};

// The set is taken by value: a caller can pass in the outcome of an earlier attempt and still hold
// it unchanged afterwards. Without a third argument the eight-factor build is used.
Read read(const std::string& file_text, FactorSet factors = {},
          const BuildConfig& config = config_8factor()) {
  ItemReader file(file_text);
  Printer out(Printer::Kind::kConsole);
  const ParameterVerdict verdict = read_parameter_file(config, file, out, factors);
  return {verdict, out.take(), factors};
}

// " NF =" and, in robust8 with 5 or 6 factors, the note that names robust6.
std::string nf_line(int nf) {
  // A positive number prints with a blank on either side, hence the blank before the line end.
  std::string text = " NF = " + std::to_string(nf) + " \n";
  if (nf == 5 || nf == 6)
    text += " NOTE: WITH " + std::to_string(nf) +
            " FACTORS, robust6 WRITES TABLE 4.3, THE OPTIMUM LEVELS\n"
            " AND THE SETTINGS COMPARISON\n";
  return text;
}

// The two-level first factor is what lets eight factors through. All texts of factor 1 are longer
// than their fields, so they show the cutting, while the level texts of factor 8 show the padding.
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
  // No note follows, because this build writes the reports for eight factors itself.
  EXPECT_EQ(r.console, " NF = 8 \n");
  EXPECT_EQ(r.factors.TITLE, "WAFER ETCH");
  EXPECT_EQ(r.factors.NF, 8.0f);
  const FactorRecord& a = r.factors.factor[1];
  EXPECT_EQ(a.FLETTER, "T");
  EXPECT_EQ(a.FDESC, "  TEMPERATUR");
  EXPECT_EQ(a.NLEV, 2);
  // "120DEG C" loses its last two characters at the width of six.
  EXPECT_EQ(a.LTEXT[1], "120DEG");
  EXPECT_EQ(a.LTEXT[2], "140DEG");
  const FactorRecord& h = r.factors.factor[8];
  EXPECT_EQ(h.FLETTER, "H");
  // "HHH SETTING" has 11 characters, one more than the field takes after its two blanks.
  EXPECT_EQ(h.FDESC, "  HHH SETTIN");
  EXPECT_EQ(h.NLEV, 3);
  EXPECT_EQ(h.LTEXT[1], "LOW   ");
  EXPECT_EQ(h.LTEXT[2], "MID   ");
  EXPECT_EQ(h.LTEXT[3], "HIGH  ");
}

TEST(ParameterFile, TitleWithACommaFeedsTheFactorCount) {
  // The title ends at its comma; "SERIES" reads as 0 and is skipped, and 7 becomes NF.
  const std::string file = "ETCH RUN, SERIES 7\n" + factors_from(1, 7) + "0,0\n";
  // A number item ends at a blank, so SERIES and 7 are two items here, although a text such as the
  // title runs on across blanks.
  const Read r = read(file);
  ASSERT_EQ(r.verdict, ParameterVerdict::kAccepted) << r.console;
  EXPECT_EQ(r.factors.TITLE, "ETCH RUN");
  EXPECT_EQ(r.factors.NF, 7.0f);
  EXPECT_EQ(r.factors.factor[7].FLETTER, "G");
}

TEST(ParameterFile, FiveFactorsLeaveDefaultsAbove) {
  // The end markers stand on two lines here; they read the same as "0,0" on one.
  const Read r = read("SMALL RUN\n5\n" + factors_from(1, 5) + "0\n0\n");
  ASSERT_EQ(r.verdict, ParameterVerdict::kAccepted) << r.console;
  EXPECT_EQ(r.console, nf_line(5));
  for (int f = 6; f <= 8; ++f) {
    const FactorRecord& d = r.factors.factor[f];
    EXPECT_EQ(d.FLETTER, " ");
    EXPECT_EQ(d.FDESC, std::string(12, ' '));
    EXPECT_EQ(d.NLEV, 3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(d.LTEXT[k], "      ");
  }
}

// The larger file is read first, so that anything left over from it would show: a first factor
// with two levels and records in slots 6 to 8.
TEST(ParameterFile, EveryAttemptStartsAfresh) {
  FactorSet set;
  set.base_name = "RUN";
  set = read("BIG RUN\n8\nA,FIRST,2,ONE,TWO\n" + factors_from(2, 8) + "0,0\n", set).factors;
  // Makes sure there is an eighth factor to be cleared; without it the checks on the higher slots
  // would prove nothing.
  ASSERT_EQ(set.factor[8].FLETTER, "H");
  const Read r = read("SMALL RUN\n5\n" + factors_from(1, 5) + "0,0\n", set);
  ASSERT_EQ(r.verdict, ParameterVerdict::kAccepted);
  // The base name is meant to survive, as it comes from the dialogue and not from the file.
  EXPECT_EQ(r.factors.base_name, "RUN");
  EXPECT_EQ(r.factors.TITLE, "SMALL RUN");
  EXPECT_EQ(r.factors.factor[1].NLEV, 3);
  // The first file gave this factor no third level, so the text can only come from the second.
  EXPECT_EQ(r.factors.factor[1].LTEXT[3], "HIGH  ");
  EXPECT_EQ(r.factors.factor[6].FLETTER, " ");
  EXPECT_EQ(r.factors.factor[8].LTEXT[1], "      ");
}

// The whole console text is compared, so an extra, missing or misplaced line fails the case.
// Several files stop right after the faulty item: reading any further would throw the end-of-file
// error instead of returning a verdict.
TEST(ParameterFile, Rejections) {
  struct Case {
    const char* what;
    std::string file;
    ParameterVerdict verdict;
    std::string console;
  };
  // Some spacing comes from the printer and the stored texts. The four blanks before COOLANT FL
  // are two from the message and two from the description. After CHAR1$ the line is filled to 14
  // characters, so "0" is followed by three blanks and "0.0" by one, plus the blank that starts
  // the PROCESS$ text.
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
       nf_line(6) +
       " ERROR IN PARAMETER FILE!  PARAMETER    COOLANT FL SHOULD BE A 3-LEVEL FACTOR\n"
       " ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE FIRST FACTOR\n"
       " =======\n"},
      {"end markers 0 and 1", "T\n5\n" + factors_from(1, 5) + "0,1\n", ParameterVerdict::kRejected,
       nf_line(5) +
       " CHAR1$  =0    PROCESS$ =1\n"
       " PARAMETER FILE HAVING MORE DATA ???\n"
       " ????\n"},
      {"end markers 0.0 and 0", "T\n5\n" + factors_from(1, 5) + "0.0,0\n",
       ParameterVerdict::kRejected,
       nf_line(5) +
       " CHAR1$  =0.0  PROCESS$ =0\n"
       " PARAMETER FILE HAVING MORE DATA ???\n"
       " ????\n"},
      {"more data before the markers", "T\n5\n" + factors_from(1, 5) + "F,EXTRA,3\n",
       ParameterVerdict::kRejected,
       nf_line(5) +
       " CHAR1$  =F    PROCESS$ =EXTRA\n"
       " PARAMETER FILE HAVING MORE DATA ???\n"
       " ????\n"},
      // A level count the plan cannot hold, and a fractional number of factors, are turned
      // back like the other faults of the file.
      {"first factor with four levels", "T\n5\nA,SPEED,4,1,2,3,4\n" + factors_from(2, 5) + "0,0\n",
       ParameterVerdict::kRejected,
       nf_line(5) +
       " ERROR IN PARAMETER FILE!  PARAMETER    SPEED      HAS 4 LEVELS\n"
       " ONLY 2 OR 3 LEVELS ALLOWED, AND 2 FOR THE FIRST FACTOR ONLY\n"
       " =======\n"},
      {"later factor with one level", "T\n5\n" + factors_from(1, 3) + "D,DWELL,1,10S\n",
       ParameterVerdict::kRejected,
       nf_line(5) +
       " ERROR IN PARAMETER FILE!  PARAMETER    DWELL      HAS 1 LEVELS\n"
       " ONLY 2 OR 3 LEVELS ALLOWED, AND 2 FOR THE FIRST FACTOR ONLY\n"
       " =======\n"},
      {"factor with no levels", "T\n5\nA,SPEED,0\n", ParameterVerdict::kRejected,
       nf_line(5) +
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
    // These checks do not stop the loop, so the case's label tells which one failed.
    EXPECT_EQ(r.verdict, c.verdict) << c.what;
    EXPECT_EQ(r.console, c.console) << c.what;
  }
}

TEST(ParameterFile, FiveIsAcceptedAndEightAndSevenAtTheirLimits) {
  // Seven is the most that can all have three levels.
  EXPECT_EQ(read("T\n7\n" + factors_from(1, 7) + "0,0\n").verdict, ParameterVerdict::kAccepted);
  EXPECT_EQ(read("T\n8\nA,X,2,P,Q\n" + factors_from(2, 8) + "0,0\n").verdict,
            ParameterVerdict::kAccepted);
  // A two-level first factor is allowed with fewer than eight factors as well.
  EXPECT_EQ(read("T\n5\nA,X,2,P,Q\n" + factors_from(2, 5) + "0,0\n").verdict,
            ParameterVerdict::kAccepted);
}

// A comma between quotes belongs to the item, and the quotes themselves are not stored. Level
// texts stay text even when they look like numbers: 2.0 is kept as typed, not shortened to 2.
TEST(ParameterFile, QuotedItemsKeepTheirCommas) {
  const Read r = read("T\n5\n\"A\",\"RATE, ML\",3,\"1,5\",2.0,\"3\"\n" + factors_from(2, 5) +
                      "0,0\n");
  ASSERT_EQ(r.verdict, ParameterVerdict::kAccepted) << r.console;
  EXPECT_EQ(r.factors.factor[1].FDESC, "  RATE, ML  ");
  EXPECT_EQ(r.factors.factor[1].LTEXT[1], "1,5   ");
  EXPECT_EQ(r.factors.factor[1].LTEXT[2], "2.0   ");
  EXPECT_EQ(r.factors.factor[1].LTEXT[3], "3     ");
}

// Each program notes the counts it accepts but writes Table 4.3, the optimum levels and the
// comparison for in the other program only, directly after " NF =".
TEST(ParameterFile, TheFactorCountNoteNamesTheOtherProgram) {
  // An empty note stands for a count the program reports itself.
  const struct {
    const BuildConfig& config;
    int nf;
    std::string note;
  } cases[] = {
      {config_8factor(), 5, "robust6"}, {config_8factor(), 6, "robust6"},
      {config_8factor(), 7, ""},        {config_8factor(), 8, ""},
      {config_6factor(), 5, ""},        {config_6factor(), 6, ""},
      {config_6factor(), 7, "robust8"}, {config_6factor(), 8, "robust8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.config.program_name) + " with " + std::to_string(c.nf));
    // Eight factors are accepted only with a two-level first one; for the other counts the plain
    // three-level lines will do.
    const std::string first = c.nf == 8 ? "A,X,2,P,Q\n" + factors_from(2, 8) : factors_from(1, c.nf);
    const Read r = read("T\n" + std::to_string(c.nf) + "\n" + first + "0,0\n", {}, c.config);
    EXPECT_EQ(r.verdict, ParameterVerdict::kAccepted);
    std::string expected = " NF = " + std::to_string(c.nf) + " \n";
    if (!c.note.empty())
      expected += " NOTE: WITH " + std::to_string(c.nf) + " FACTORS, " + c.note +
                  " WRITES TABLE 4.3, THE OPTIMUM LEVELS\n AND THE SETTINGS COMPARISON\n";
    EXPECT_EQ(r.console, expected);
  }
}

// A count out of range after a title that a comma cut short: the hint about the quotes. A
// quoted title, or one cut by nothing, gets no hint.
TEST(ParameterFile, ATitleCutByACommaGetsTheQuotingHint) {
  const std::string out_of_range =
      "  NUMBER OF FACTORS = 2   IS OUT OF RANGE (5 TO 8)\n"
      "  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS\n";
  const std::string hint = "  A TITLE THAT HOLDS A COMMA MUST STAND BETWEEN DOUBLE QUOTES\n";
  // The title ends at the first comma, so the 2 of "2 PLATES" is taken as the count and the 8
  // further on is not reached.
  EXPECT_EQ(read("WELD STUDY, 2 PLATES, 8 FACTORS\n8\n").console, out_of_range + hint);
  // Here the 2 comes from its own line, as the quoted comma stays in the title; the count is just
  // as wrong, but quotes would not help.
  EXPECT_EQ(read("\"WELD STUDY, 2 PLATES\"\n2\n").console, out_of_range);
  EXPECT_EQ(read("WELD STUDY\n2\n").console, out_of_range);
  // A tab cuts the title short too, yet only a comma calls for the hint.
  EXPECT_EQ(read("WELD STUDY\t2\n").console, out_of_range) << "a tab ended it";
}

// A UTF-8 file's texts are cut and padded in characters; a file that is not UTF-8 as a whole
// keeps every byte one character.
TEST(ParameterFile, TextsOfAUtf8FileCountCharacters) {
  // The literals are broken before each C because a hex escape takes in all hex digits that
  // follow, and C is one.
  const std::string factor_a = "\xC3\x84,Temp \xC2\xB0" "C,2,20 \xC2\xB0" "C,\xC2\xB5\xC2\xB5\xC2\xB5\xC2\xB5\xC2\xB5\xC2\xB5\xC2\xB5\n";
  const Read utf8 = read("T\n5\n" + factor_a + factors_from(2, 5) + "0,0\n");
  ASSERT_EQ(utf8.verdict, ParameterVerdict::kAccepted) << utf8.console;
  EXPECT_TRUE(utf8.factors.utf8);
  const FactorRecord& a = utf8.factors.factor[1];
  // One character of two bytes; a cut by bytes would leave half of it.
  EXPECT_EQ(a.FLETTER, "\xC3\x84");
  // Seven characters in eight bytes: the padding to ten adds three blanks, where counting bytes
  // would add two.
  EXPECT_EQ(a.FDESC, "  Temp \xC2\xB0" "C   ");
  EXPECT_EQ(a.LTEXT[1], "20 \xC2\xB0" "C ");
  // Six characters are kept, which are twelve bytes.
  EXPECT_EQ(a.LTEXT[2], "\xC2\xB5\xC2\xB5\xC2\xB5\xC2\xB5\xC2\xB5\xC2\xB5") << "the 7th character left out";

  // The byte C4 followed by a comma is not valid UTF-8, and that settles the encoding for the
  // whole file. Each degree sign is now a single byte, so the padding comes out the same as above.
  const Read bytes = read("T\n5\n\xC4,Temp \xB0" "C,2,20 \xB0" "C,LOW\n" + factors_from(2, 5) + "0,0\n");
  ASSERT_EQ(bytes.verdict, ParameterVerdict::kAccepted) << bytes.console;
  EXPECT_FALSE(bytes.factors.utf8);
  EXPECT_EQ(bytes.factors.factor[1].FDESC, "  Temp \xB0" "C   ");
  EXPECT_EQ(bytes.factors.factor[1].LTEXT[1], "20 \xB0" "C ");
}

// The console lines of a rejection count a UTF-8 file's texts in characters, for the print
// zone after CHAR1$ and for the room of the line; a file that is not UTF-8 counts bytes.
TEST(ParameterFile, RejectionLinesCountTheCharactersOfAUtf8File) {
  // Greek "temperature" cut to 10 characters (20 bytes): the line is 77 characters, 87 bytes.
  const std::string greek = "\xCE\x98\xCE\xB5\xCF\x81\xCE\xBC\xCE\xBF\xCE\xBA\xCF\x81\xCE\xB1"
                            "\xCF\x83\xCE\xAF";  // the first 10 of 11 letters
  const struct {
    const char* what;
    std::string file;
    std::string lines;
  } cases[] = {
      {"a degree sign as CHAR1$", "T\n5\n" + factors_from(1, 5) + "\xC2\xB0,0\n",
       " CHAR1$  =\xC2\xB0    PROCESS$ =0\n"},
      {"a micro sign after it", "T\n5\n" + factors_from(1, 5) + "0,\xC2\xB5m\n",
       " CHAR1$  =0    PROCESS$ =\xC2\xB5m\n"},
      // Not UTF-8 as a whole (a Latin-1 degree sign in the title): the two bytes of the UTF-8
      // degree sign are two characters, and the zone after them has one blank less.
      {"a file read byte by byte", "T \xB0\n5\n" + factors_from(1, 5) + "\xC2\xB0,0\n",
       " CHAR1$  =\xC2\xB0   PROCESS$ =0\n"},
      {"a long description", "T\n6\n" + factors_from(1, 2) + "C," + greek + "\xCE\xB1,2,LOW,HIGH\n",
       " ERROR IN PARAMETER FILE!  PARAMETER    " + greek + " SHOULD BE A 3-LEVEL FACTOR\n"},
  };
  for (const auto& c : cases) {
    const Read r = read(c.file);
    EXPECT_EQ(r.verdict, ParameterVerdict::kRejected) << c.what;
    EXPECT_NE(r.console.find("\n" + c.lines), std::string::npos) << c.what << ":\n" << r.console;
  }
}

// The cut to seven characters of a name typed in UTF-8 keeps whole characters.
TEST(ParameterFile, TheCutBaseNameOfAUtf8NameKeepsWholeCharacters) {
  // "Düsseldorf_Versuch": D, ü, s, s, e, l, d.
  const BaseNameResult r = base_name_for("D\xC3\xBCsseldorf_Versuch.PAR");
  EXPECT_EQ(r.base_name, "D\xC3\xBCsseldorf_Versuch");
  EXPECT_EQ(r.cut_base_name, "D\xC3\xBCsseld");
  // A name that is not UTF-8 (typed where the locale is Latin-1) is cut by bytes.
  EXPECT_EQ(base_name_for("D\xFCsseldorf.PAR").cut_base_name, "D\xFCsseld");
  EXPECT_EQ(base_name_for("\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9")
                .cut_base_name,
            "\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9");
}

// The files break off at successive points: before the title, before a usable count, before the
// fifth factor and before each end marker. The last one holds a correct first marker, so the
// second must be asked for even then.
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
      // Reached only if read() returns, that is, if the early end went unnoticed.
      ADD_FAILURE() << "no fatal error for: " << file;
    } catch (const FatalError& e) {
      // The message is the same wherever the file breaks off.
      EXPECT_EQ(e.message, "Input past end of file") << file;
    }
  }
}

}  // namespace
}  // namespace robust
