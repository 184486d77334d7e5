// The parameter file and the measured-data file, end to end: the name dialogues, the base
// name, the validation messages and the re-asking, up to the run title. Each script ends
// before the SN type question, so the run then stops with "Input past end of file".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

// One three-level factor, on one line.
std::string three_level(char letter, const std::string& description) {
  // The line carries no end marker and ends in CR LF. With letter B and "SETTING B" it gives
  // "B,SETTING B,3,LOW,MEDIUM,HIGH".
  return std::string(1, letter) + "," + description + ",3,LOW,MEDIUM,HIGH\r\n";
}

// Both letters are included, so 'A' to 'G' gives seven lines and 'B' to 'H' also seven. The caller
// must write a matching count ahead of them and, for a complete file, the two end markers after
// them.
std::string three_level_factors(char first, char last) {
  std::string items;
  for (char letter = first; letter <= last; ++letter)
    items += three_level(letter, std::string("SETTING ") + letter);
  return items;
}

// Factor A has two levels and B to H add seven three-level ones, which makes the 8 of the count
// line. A two-level factor is accepted in first place only, and seven is the limit for three-level
// ones, so eight factors need this shape.
const std::string kEightFactors =
    "WAFER ETCH TRIAL\r\n8\r\n"
    "A,ETCH TIME,2,30 S,45 S\r\n" +
    three_level_factors('B', 'H') + "0,0\r\n";

// The title, count and end markers end in a bare LF here, while the factor lines keep CR LF. The
// two end markers also stand on lines of their own instead of as "0,0", so a run that accepts this
// file shows that both forms are read.
const std::string kSevenFactors =
    "COATING THICKNESS\n7\n" + three_level_factors('A', 'G') + "0\n0\n";

// Five is the lowest count the programs accept. The tests use this file where they just need a
// parameter file that passes.
const std::string kFiveFactors = "FIVE FACTOR RUN\r\n5\r\n" + three_level_factors('A', 'E') + "0,0\r\n";

// The header is complete but no observation follows it. A run can therefore get through the whole
// input dialogue with this file, but cannot go on past its first observation.
const std::string kData = "DIAMETER\r\nMM\r\n3\r\n0\r\n";

// The parameter dialogue's two prompt lines, as shown before every name entry.
std::string parameter_prompt(const std::string& default_name = "KADO8.PAR") {
  // The blank between the closing quote and the line end is part of the expected text. The data
  // prompt has none there, so the two functions cannot share one ending.
  return "  TYPE THE FILENAME.EXT  WHICH CONTAINS PARAMETER DATA\n"
         "  <CR> TO READ FROM THE DEFAULT FILE '" + default_name + "' \n";
}

std::string data_prompt(const std::string& default_name) {
  return "  TYPE THE FILENAME.EXT  WHICH CONTAINS MEASURED  DATA\n"
         "  <CR> TO READ FROM THE DEFAULT FILE '" + default_name + "'\n";
}

// " NF =" and, for a count the program writes no Table 4.3 for, the note naming the other.
std::string nf_lines(const std::string& program, int nf) {
  std::string text = " NF = " + std::to_string(nf) + " \n";
  const bool eight = program == robust8();
  // With 5 factors, robust8 gets the note naming robust6 and robust6 gets no note; with 8 factors
  // it is the other way round. The split lies between 6 and 7, so each count has exactly one
  // program without a note.
  if (eight ? nf <= 6 : nf >= 7)
    text += " NOTE: WITH " + std::to_string(nf) + " FACTORS, " + (eight ? "robust6" : "robust8") +
            " WRITES TABLE 4.3, THE OPTIMUM LEVELS\n AND THE SETTINGS COMPARISON\n";
  return text;
}

// The entries echoed after their "? " prompt.
std::string echo(const std::string& entry) { return "? " + entry + "\n"; }

// What the run shows from the first parameter prompt on, up to the SN type question.
std::string input_dialogue(const RunResult& r) {
  const std::string& t = r.transcript;
  const std::size_t begin = t.find("  TYPE THE FILENAME.EXT  WHICH CONTAINS PARAMETER DATA");
  // The marker plus the whole transcript cannot equal an expected dialogue, so the comparison
  // fails and its message shows what the run printed instead.
  if (begin == std::string::npos) return "<no parameter prompt>\n" + t;
  const std::size_t end = t.find(" REQUEST FROM USER HIS CHOICE OF SNRATIO", begin);
  // A run that stops before the SN type question has no end mark. Everything to the end of the
  // transcript is then returned, so closing error messages are compared as well.
  return t.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Chart answer 0, then the given entries, then the end of the input.
RunResult run_with(const std::string& program, const std::vector<std::string>& entries,
                   std::map<std::string, std::string> files) {
  std::string input = "0\n";
  // Each entry gets its own line end, so an empty string is a bare <CR> that takes the default
  // name. The entries {"", ""} give the input "0\n\n\n".
  for (const std::string& e : entries) input += e + "\n";
  return run({.program = program, .input = input, .files = std::move(files)});
}

std::string last_line(const RunResult& r) {
  const std::vector<std::string> out = lines(r.transcript);
  // An empty transcript may give no lines, and back() on an empty vector is undefined, so that
  // case returns an empty string.
  return out.empty() ? "" : out.back();
}

TEST(InputE2e, EightFactorsWithATwoLevelFirstFactor) {
  const RunResult r = run_with(robust8(), {"", ""}, {{"KADO8.PAR", kEightFactors}, {"KADO8.DAT", kData}});
  EXPECT_EQ(input_dialogue(r), parameter_prompt() + echo("") + " NF = 8 \n" +
                                   data_prompt("KADO8.DAT") + echo("") + "WAFER ETCH TRIAL\n\n");
  EXPECT_EQ(r.exit_status, 1);
  // Only the start of the line is compared, which leaves the address that follows the module name
  // open.
  EXPECT_TRUE(last_line(r).starts_with("Input past end of file in module QZ18X78")) << last_line(r);
}

TEST(InputE2e, SevenThreeLevelFactorsAndANamedDataFile) {
  // The default offered is COAT.DAT, but the folder holds only RUN1.DAT. Reaching the title thus
  // shows that the typed name was used and that .DAT was added to it.
  const RunResult r = run_with(robust8(), {"COAT.PAR", "RUN1"},
                               {{"COAT.PAR", kSevenFactors}, {"RUN1.DAT", kData}});
  EXPECT_EQ(input_dialogue(r), parameter_prompt() + echo("COAT.PAR") + " NF = 7 \n" +
                                   data_prompt("COAT.DAT") + echo("RUN1") +
                                   "COATING THICKNESS\n\n");
}

TEST(InputE2e, FiveFactorsInBothBuilds) {
  // The same file goes to both programs, under each one's own default names. The expected
  // dialogues differ in those names and in the note, which robust8 prints for 5 factors and
  // robust6 does not.
  for (const auto& [program, default_name] :
       {std::pair{robust8(), "KADO8"}, std::pair{robust6(), "KADO6"}}) {
    const std::string base = default_name;
    const RunResult r = run_with(program, {"", ""},
                                 {{base + ".PAR", kFiveFactors}, {base + ".DAT", kData}});
    EXPECT_EQ(input_dialogue(r), parameter_prompt(base + ".PAR") + echo("") + nf_lines(program, 5) +
                                     data_prompt(base + ".DAT") + echo("") +
                                     "FIVE FACTOR RUN\n\n")
        << program;
  }
}

TEST(InputE2e, ARejectedFileIsFollowedByANewName) {
  struct Case {
    const char* what;
    std::string bad_file;
    std::string messages;
  };
  // Several of these files stop right after the item that gets them refused, so the refusal must
  // come before more is read. The first declares 8 factors but holds only the seven lines A to G:
  // the seventh three-level factor is already too many. The end markers are compared as text,
  // since 0.0 is refused where 0 passes. A fractional count is refused before any " NF =" line.
  const std::vector<Case> cases = {
      {"eight three-level factors", "T\r\n8\r\n" + three_level_factors('A', 'G'),
       " NF = 8 \n"
       " TOO  MANY  (3-LEVEL) FACTORS ?? ONLY 7 (3-LEVEL) FACTORS ALLOWED\n"
       " ?????\n"},
      {"a second two-level factor",
       "T\r\n5\r\n" + three_level_factors('A', 'A') + "B,PRESSURE,2,LOW,HIGH\r\n",
       nf_lines(robust8(), 5) +
       " ERROR IN PARAMETER FILE!  PARAMETER    PRESSURE   SHOULD BE A 3-LEVEL FACTOR\n"
       " ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE FIRST FACTOR\n"
       " =======\n"},
      {"end markers 0 and 1", "T\r\n5\r\n" + three_level_factors('A', 'E') + "0,1\r\n",
       nf_lines(robust8(), 5) +
       " CHAR1$  =0    PROCESS$ =1\n"
       " PARAMETER FILE HAVING MORE DATA ???\n"
       " ????\n"},
      {"end markers 0.0 and 0", "T\r\n5\r\n" + three_level_factors('A', 'E') + "0.0,0\r\n",
       nf_lines(robust8(), 5) +
       " CHAR1$  =0.0  PROCESS$ =0\n"
       " PARAMETER FILE HAVING MORE DATA ???\n"
       " ????\n"},
      {"four levels", "T\r\n5\r\nA,SPEED,4,1,2,3,4\r\n",
       nf_lines(robust8(), 5) +
       " ERROR IN PARAMETER FILE!  PARAMETER    SPEED      HAS 4 LEVELS\n"
       " ONLY 2 OR 3 LEVELS ALLOWED, AND 2 FOR THE FIRST FACTOR ONLY\n"
       " =======\n"},
      {"a fractional number of factors", "T\r\n6.5\r\n",
       "  NUMBER OF FACTORS = 6.5   IS NOT A WHOLE NUMBER\n"
       "  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS\n"},
  };
  for (const Case& c : cases) {
    const RunResult r =
        run_with(robust8(), {"BAD.PAR", "GOOD.PAR", ""},
                 {{"BAD.PAR", c.bad_file}, {"GOOD.PAR", kFiveFactors}, {"GOOD.DAT", kData}});
    // After the refusal the prompt offers KADO8.PAR again, not the refused name. The data prompt
    // then offers GOOD.DAT, so the base name comes from the file that was accepted.
    EXPECT_EQ(input_dialogue(r), parameter_prompt() + echo("BAD.PAR") + c.messages +
                                     parameter_prompt() + echo("GOOD.PAR") + nf_lines(robust8(), 5) +
                                     data_prompt("GOOD.DAT") + echo("") + "FIVE FACTOR RUN\n\n")
        << c.what;
  }
}

TEST(InputE2e, ATooLongNameIsAskedAgain) {
  // 201 characters before the extension are too many; 8 are not cut.
  const std::string too_long = std::string(201, 'W') + ".PAR";
  // No file of the overlong name is supplied, and the expected text has the length message where a
  // lookup would have reported a missing file. The name is therefore refused before it is looked
  // up.
  const RunResult r = run_with(robust8(), {too_long, "ABCDEFGH.PAR", ""},
                               {{"ABCDEFGH.PAR", kFiveFactors}, {"ABCDEFGH.DAT", kData}});
  EXPECT_EQ(input_dialogue(r), parameter_prompt() + echo(too_long) +
                                   " FILENAME TOO LONG, AT MOST 200 CHARACTERS BEFORE .PAR \n" +
                                   parameter_prompt() + echo("ABCDEFGH.PAR") +
                                   nf_lines(robust8(), 5) + data_prompt("ABCDEFGH.DAT") +
                                   echo("") + "FIVE FACTOR RUN\n\n");
}

// A name with a folder part reads the parameter file there and takes the data file from
// beside it; the reports go to the current folder, named after the whole base name.
TEST(InputE2e, PathsAndLongNames) {
  const std::string folder = "weld";
  const auto in_folder = [&](std::map<std::string, std::string> files) {
    // The returned function runs later, inside the harness, when the parameter `files` no longer
    // exists. It must hold its own copies; capturing by reference here would leave it dangling.
    return [files, folder](const std::string& work) {
      // The folder has to exist before the loop, because opening an output stream does not create
      // missing folders.
      std::filesystem::create_directory(std::filesystem::path(work) / folder);
      for (const auto& [name, content] : files) {
        std::ofstream out(std::filesystem::path(work) / folder / name, std::ios::binary);
        out << content;
      }
    };
  };
  // The second case finds W.PAR for a typed "w" and w.dat for the default w.DAT, so the lookup
  // there ignores case. The third shortens only the last part of the path: EXPERIMENT becomes
  // EXPERIM while "./weld/" stays as typed.
  const struct {
    std::string typed;
    std::map<std::string, std::string> in_weld;  // files in the folder weld/
    std::string default_data;                    // as the data prompt names it
    std::string base;
  } cases[] = {
      {"weld/weldstrength.par", {{"weldstrength.par", kSevenFactors}, {"weldstrength.DAT", kData}},
       "weld/weldstrength.DAT", "weldstrength"},
      {"weld/w", {{"W.PAR", kSevenFactors}, {"w.dat", kData}}, "weld/w.DAT", "w"},
      {"./weld/EXPERIMENT", {{"EXPERIM.PAR", kSevenFactors}, {"EXPERIM.DAT", kData}},
       "./weld/EXPERIM.DAT", "EXPERIM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // This script goes one answer further than those of run_with: 0 for the chart, the name, an
    // empty line for the default data file, then 1 at the SN type question. Without that last
    // answer the run would end before the reports are begun.
    const RunResult r = run({.program = robust8(),
                             .input = "0\n" + c.typed + "\n\n1\n",
                             .prepare = in_folder(c.in_weld)});
    EXPECT_EQ(input_dialogue(r), parameter_prompt() + echo(c.typed) + " NF = 7 \n" +
                                     data_prompt(c.default_data) + echo("") +
                                     "COATING THICKNESS\n\n");
    // The reports were begun in the current folder: the run ends at its first observation,
    // leaving what it wrote as .partial there.
    EXPECT_TRUE(r.files.contains(c.base + "1.OUT.partial")) << r.transcript;
    EXPECT_EQ(r.exit_status, 1);
  }
}

// A typed data file name is used as typed, from the current folder.
TEST(InputE2e, ATypedDataFileIsNotLookedUpBesideTheParameterFile) {
  // RUN1.DAT lies in the working folder and weld/ holds only the parameter file. A lookup beside
  // the parameter file would find nothing, and the title would not appear.
  const RunResult r = run({.program = robust8(),
                           .input = "0\nweld/COAT.PAR\nRUN1\n",
                           .files = {{"RUN1.DAT", kData}},
                           .prepare = [](const std::string& work) {
                             std::filesystem::create_directory(std::filesystem::path(work) / "weld");
                             // The stream is a temporary that closes at the end of the statement,
                             // so the file is complete before the program starts.
                             std::ofstream(std::filesystem::path(work) / "weld" / "COAT.PAR")
                                 << kSevenFactors;
                           }});
  EXPECT_EQ(input_dialogue(r), parameter_prompt() + echo("weld/COAT.PAR") + " NF = 7 \n" +
                                   data_prompt("weld/COAT.DAT") + echo("RUN1") +
                                   "COATING THICKNESS\n\n");
}

TEST(InputE2e, ANumberOfFactorsOutOfRangeEndsTheRun) {
  // 4 and 9 lie just outside the accepted range on either side. The second text is the number as
  // the program prints it: a blank stands in the sign's place for a positive number, the minus
  // sign for a negative one.
  for (const auto& [count, shown] : {std::pair{"4", " 4"}, {"9", " 9"}, {"-2", "-2"}}) {
    for (const std::string& program : {robust8(), robust6()}) {
      const std::string name = program == robust8() ? "KADO8.PAR" : "KADO6.PAR";
      // A 0 stands between the title and the count. The message must show the count and not 0, so
      // the 0 is passed over.
      const std::string file = std::string("T\r\n0\r\n") + count + "\r\n";
      const RunResult r = run_with(program, {""}, {{name, file}});
      // Unlike a fractional count, a whole number out of range does not bring the prompt back: the
      // dialogue ends with the message.
      EXPECT_EQ(input_dialogue(r), parameter_prompt(name) + echo("") +
                                       "  NUMBER OF FACTORS =" + shown +
                                       "   IS OUT OF RANGE (5 TO 8)\n"
                                       "  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS\n")
          << count;
      EXPECT_TRUE(r.transcript.ends_with("  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS\n"));
      EXPECT_EQ(r.exit_status, 3) << "no analysis was made";
      // The one file left is the parameter file the test put there.
      EXPECT_EQ(r.files.size(), 1u) << "no report file is created";
    }
  }
}

// Each program accepts 5 to 8 factors; for the counts whose Table 4.3, optimum levels and
// settings comparison the other program writes, it says so after " NF =".
TEST(InputE2e, TheFactorCountNoteInBothPrograms) {
  const std::string six = "SIX FACTOR RUN\r\n6\r\n" + three_level_factors('A', 'F') + "0,0\r\n";
  // The four cases cross both programs with a count on each side of the split, so the note is
  // checked both where it must appear and where it must not.
  const struct {
    std::string program, file, name;
    std::string note;
  } cases[] = {
      {robust8(), six, "KADO8",
       " NOTE: WITH 6 FACTORS, robust6 WRITES TABLE 4.3, THE OPTIMUM LEVELS\n"
       " AND THE SETTINGS COMPARISON\n"},
      {robust6(), kEightFactors, "KADO6",
       " NOTE: WITH 8 FACTORS, robust8 WRITES TABLE 4.3, THE OPTIMUM LEVELS\n"
       " AND THE SETTINGS COMPARISON\n"},
      {robust6(), six, "KADO6", ""},
      {robust8(), kEightFactors, "KADO8", ""},
  };
  for (const auto& c : cases) {
    const RunResult r = run_with(c.program, {"", ""}, {{c.name + ".PAR", c.file}, {c.name + ".DAT", kData}});
    const std::string nf = c.file == six ? " NF = 6 \n" : " NF = 8 \n";
    // The searched text runs unbroken from the echoed entry to the data prompt. With an empty note
    // it therefore also proves that nothing stands between " NF =" and that prompt.
    EXPECT_NE(r.transcript.find("? \n" + nf + c.note + "  TYPE THE FILENAME.EXT  WHICH CONTAINS MEASURED"),
              std::string::npos)
        << r.transcript;
  }
}

// A title cut short by its comma: what follows the comma is read as the count, and the
// message says how to keep the comma.
TEST(InputE2e, ATitleWithACommaGetsTheQuotingHint) {
  // The title ends at "WELD STUDY", and " 2 PLATES" is taken as the number 2, which is out of
  // range. The 8 on the next line is not reached.
  const RunResult r = run_with(robust8(), {""}, {{"KADO8.PAR", "WELD STUDY, 2 PLATES\r\n8\r\n"}});
  EXPECT_TRUE(r.transcript.ends_with("  NUMBER OF FACTORS = 2   IS OUT OF RANGE (5 TO 8)\n"
                                     "  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS\n"
                                     "  A TITLE THAT HOLDS A COMMA MUST STAND BETWEEN DOUBLE QUOTES\n"))
      << r.transcript;
  EXPECT_EQ(r.exit_status, 3);
}

TEST(InputE2e, BaseNames) {
  struct Case {
    std::string typed, opened, base;
  };
  // EXPERIMENT and EXPERIMENTS.PAR are both cut to their first seven letters, while
  // weldstrength.par, which exists as typed, keeps its full name. A bare .PAR leaves an empty
  // base, so its data file is plain .DAT.
  const std::vector<Case> cases = {
      {"DATA.PAR", "DATA.PAR", "DATA"},
      {"EXPERIMENT", "EXPERIM.PAR", "EXPERIM"},
      {"ABCDEFG.PAR", "ABCDEFG.PAR", "ABCDEFG"},
      {"exp.par", "exp.par", "exp"},
      {"weldstrength.par", "weldstrength.par", "weldstrength"},
      {"EXPERIMENTS.PAR", "EXPERIM.PAR", "EXPERIM"},
      {"Exp.Par", "Exp.Par", "Exp"},
      {".PAR", ".PAR", ""},
  };
  for (const Case& c : cases) {
    // Only the file in `opened` is supplied, so the run gets to the title only if the typed name
    // leads to it. The data file takes an upper-case .DAT even after a lower-case .par: exp.par
    // leads to exp.DAT.
    const RunResult r = run_with(robust8(), {c.typed, ""},
                                 {{c.opened, kFiveFactors}, {c.base + ".DAT", kData}});
    EXPECT_EQ(input_dialogue(r), parameter_prompt() + echo(c.typed) + nf_lines(robust8(), 5) +
                                     data_prompt(c.base + ".DAT") + echo("") +
                                     "FIVE FACTOR RUN\n\n")
        << c.typed;
  }
}

TEST(InputE2e, DataFileNames) {
  struct Case {
    std::string typed, opened;
  };
  // An extension .DAT or .dat is kept as typed. Another one counts as part of the name, so
  // run1.txt becomes run1.txt.DAT.
  const std::vector<Case> cases = {
      {"", "KADO8.DAT"},
      {"RUN1", "RUN1.DAT"},
      {"RUN1.DAT", "RUN1.DAT"},
      {"run1.dat", "run1.dat"},
      {"run1.txt", "run1.txt.DAT"},
  };
  for (const Case& c : cases) {
    const RunResult r = run_with(robust8(), {"", c.typed},
                                 {{"KADO8.PAR", kFiveFactors}, {c.opened, kData}});
    EXPECT_EQ(input_dialogue(r), parameter_prompt() + echo("") + nf_lines(robust8(), 5) +
                                     data_prompt("KADO8.DAT") + echo(c.typed) +
                                     "FIVE FACTOR RUN\n\n")
        << "'" << c.typed << "'";
  }
}

// The name that was looked up comes first, then the error report.
TEST(InputE2e, AMissingFileIsFatal) {
  // A missing file is not asked for again, unlike a refused one: the second entry stays unread and
  // the run ends with status 1.
  const RunResult par = run_with(robust8(), {"NOSUCH", ""}, {});
  EXPECT_EQ(par.exit_status, 1);
  EXPECT_TRUE(par.transcript.ends_with("? NOSUCH\n FILE NOT FOUND: NOSUCH.PAR\n\n"
                                       "File not found in module QZ18X78  at address 2000:0110\n"))
      << par.transcript;
  const RunResult dat = run_with(robust6(), {"", "NOSUCH"}, {{"KADO6.PAR", kFiveFactors}});
  EXPECT_EQ(dat.exit_status, 1);
  EXPECT_TRUE(dat.transcript.ends_with("? NOSUCH\n FILE NOT FOUND: NOSUCH.DAT\n\n"
                                       "File not found in module QZ18X56  at address 2000:0120\n"))
      << dat.transcript;
  // Only KADO6.PAR is left, so a missing data file ends the run before any report is created.
  EXPECT_EQ(dat.files.size(), 1u);
}

TEST(InputE2e, ResponseHeader) {
  // Blank lines and empty items ahead of the name and of the unit are skipped: the run goes
  // on to the title.
  const RunResult padded =
      run_with(robust8(), {"", ""},
               {{"KADO8.PAR", kFiveFactors}, {"KADO8.DAT", "\r\n  \r\n,\r\nDIAMETER\r\n\r\n,MM\r\n3\r\n0\r\n"}});
  // The title is printed after the header has been read, so finding it right behind the empty
  // entry shows that both name and unit were found.
  EXPECT_TRUE(input_dialogue(padded).ends_with(echo("") + "FIVE FACTOR RUN\n\n"))
      << padded.transcript;
  // A header without a unit ends the run before the title.
  for (const std::string& data : {std::string("\r\n \r\n"), std::string("DIAMETER\r\n,\r\n")}) {
    const RunResult r =
        run_with(robust8(), {"", ""}, {{"KADO8.PAR", kFiveFactors}, {"KADO8.DAT", data}});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.transcript.find("FIVE FACTOR RUN"), std::string::npos);
    EXPECT_TRUE(last_line(r).starts_with("Input past end of file in module QZ18X78"))
        << last_line(r);
  }
}

TEST(InputE2e, AParameterFileEndingEarlyIsFatal) {
  // The count promises 5 factors but only A to C follow, so reading the fourth runs into the end
  // of the file.
  const RunResult r =
      run_with(robust8(), {""}, {{"KADO8.PAR", "T\r\n5\r\n" + three_level_factors('A', 'C')}});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_TRUE(last_line(r).starts_with("Input past end of file in module QZ18X78"))
      << last_line(r);
  EXPECT_EQ(r.files.size(), 1u);
}

}  // namespace
}  // namespace robust::e2e
