// Texts beyond ASCII on the console, end to end: the columns of a UTF-8 file's names count
// characters in the console's lines; answers from a file saved with a byte-order mark, or in
// UTF-16, run as the same answers in plain ASCII do.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

// The KADO8 example answered: no chart, the default files, S/N type 1, continue, the three
// settings and the end.
const std::vector<std::string> kAnswers = {"0", "", "", "", "", "1,2,2,2,2,2,2,2",
                                           "1,3,1,2,3,3,3,3", "0,0,0,0,0,0,0,0"};

std::string kado8_par() { return read_file(source_dir() + "/examples/KADO8.PAR"); }
std::string kado8_dat() { return read_file(source_dir() + "/examples/KADO8.DAT"); }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// `text` in UTF-16 with its byte-order mark; `text` is UTF-8 of the Basic Multilingual Plane.
std::string utf16(const std::string& text, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (std::size_t k = 0; k < text.size();) {
    const auto lead = static_cast<unsigned char>(text[k]);
    unsigned code = lead;
    std::size_t length = 1;
    if (lead >= 0xE0) {
      code = (lead & 0x0Fu) << 12 | (static_cast<unsigned char>(text[k + 1]) & 0x3Fu) << 6 |
             (static_cast<unsigned char>(text[k + 2]) & 0x3Fu);
      length = 3;
    } else if (lead >= 0xC0) {
      code = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(text[k + 1]) & 0x3Fu);
      length = 2;
    }
    const char low = static_cast<char>(code & 0xFF), high = static_cast<char>(code >> 8);
    bytes += little ? std::string{low, high} : std::string{high, low};
    k += length;
  }
  return bytes;
}

// Every line with CR LF, as Notepad saves it.
std::string with_crlf(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += entry + "\r\n";
  return text;
}

struct Compared {
  std::string transcript;
  std::map<std::string, std::string> files;
};

Compared masked(const RunResult& r) {
  Compared c{mask_clock(r.transcript), {}};
  for (const auto& [name, content] : r.files) c.files[name] = mask_clock(content);
  return c;
}

// The answers as a file an editor saved: the same run as the plain answers, transcript (the
// echo of every answer too) and reports alike.
TEST(ConsoleTextE2e, AnswersSavedWithAByteOrderMarkRunAsThePlainAnswers) {
  const RunResult plain = run({.program = robust8(), .input = script(kAnswers),
                               .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  ASSERT_EQ(plain.exit_status, 0) << plain.transcript;
  const Compared expected = masked(plain);
  const struct {
    const char* what;
    std::string answers;
  } cases[] = {
      {"UTF-8 with its mark (Notepad)", "\xEF\xBB\xBF" + with_crlf(kAnswers)},
      {"UTF-16 little-endian (Notepad's Unicode)", utf16(with_crlf(kAnswers), true)},
      {"UTF-16 big-endian", utf16(script(kAnswers), false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = run({.program = robust8(), .input = c.answers,
                             .example_files = {"KADO8.PAR", "KADO8.DAT"}});
    EXPECT_EQ(r.exit_status, 0);
    const Compared got = masked(r);
    EXPECT_EQ(got.transcript, expected.transcript);
    for (int n = 1; n <= 9; ++n) {
      const std::string name = "KADO8" + std::to_string(n) + ".OUT";
      EXPECT_EQ(got.files.at(name), expected.files.at(name)) << name;
    }
    EXPECT_EQ(r.transcript.find("Redo from start"), std::string::npos);
  }
  // Through a pipe: the mark is taken from the first bytes there too.
  const RunResult piped = run({.program = "/bin/sh",
                               .args = {"-c", "cat answers.txt | '" + robust8() + "'"},
                               .files = {{"answers.txt", utf16(with_crlf(kAnswers), true)}},
                               .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(piped.exit_status, 0);
  EXPECT_EQ(masked(piped).transcript, expected.transcript);
}

// A name beyond ASCII in UTF-16 answers is the UTF-8 name of the file, and it opens.
TEST(ConsoleTextE2e, ANameInUtf16AnswersOpensItsFile) {
  const std::string base = "D\xC3\xBCsseldorf_Versuch";
  std::vector<std::string> answers = kAnswers;
  answers[1] = base + ".PAR";
  const RunResult r = run({.program = robust8(), .input = utf16(with_crlf(answers), true),
                           .files = {{base + ".PAR", kado8_par()}, {base + ".DAT", kado8_dat()}}});
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  EXPECT_NE(r.transcript.find("? " + base + ".PAR\n NF = 8 \n"), std::string::npos) << r.transcript;
  EXPECT_EQ(r.files.count(base + "1.OUT"), 1u);
}

// The parameter file's texts in the console's lines, a column a character: `Temp °C` takes
// 7 columns after CHAR1$, so that PROCESS$ stands in the next print zone as after an ASCII
// text of 7; a description with ü, ö, µ and ° keeps its rejection on one line of 77
// characters (81 bytes).
TEST(ConsoleTextE2e, TheParameterFilesTextsTakeAColumnACharacter) {
  const struct {
    const char* what;
    std::string par;
    std::string after;  // the line before
    std::vector<std::string> lines;
  } cases[] = {
      {"the end markers", replaced(kado8_par(), "\r\n0,0\r\n", "\r\nTemp \xC2\xB0" "C,0\r\n"),
       " NF = 8 ",
       {" CHAR1$  =Temp \xC2\xB0" "C" + std::string(11, ' ') + " PROCESS$ =0",
        " PARAMETER FILE HAVING MORE DATA ???", " ????"}},
      {"a second two-level factor",
       replaced(kado8_par(), "C,MOULD TEMP,3,40 C,60 C,80 C",
                "C,D\xC3\xBCsen\xC3\xB6l \xC2\xB5\xC2\xB0" "C,2,40 C,80 C"),
       " NF = 8 ",
       {" ERROR IN PARAMETER FILE!  PARAMETER    D\xC3\xBCsen\xC3\xB6l \xC2\xB5\xC2\xB0"
        " SHOULD BE A 3-LEVEL FACTOR",
        " ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE FIRST FACTOR", " ======="}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = run({.program = robust8(), .input = script({"0", ""}),
                             .files = {{"KADO8.PAR", c.par}}});
    EXPECT_EQ(r.exit_status, 1);  // the name is asked again, and the answers have ended
    const std::vector<std::string> out = lines(r.transcript);
    std::vector<std::string> expected = {c.after};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    bool found = false;
    for (std::size_t k = 0; k + expected.size() <= out.size() && !found; ++k)
      found = std::equal(expected.begin(), expected.end(), out.begin() + static_cast<long>(k));
    EXPECT_TRUE(found) << r.transcript;
  }
}

// The response name of a UTF-8 data file takes 12 columns in the count line, which stays
// whole (69 characters, 81 bytes).
TEST(ConsoleTextE2e, TheResponseNameTakesAColumnACharacter) {
  // Greek THERMOKRASIAS, 12 letters.
  const std::string name = "\xCE\x98\xCE\x95\xCE\xA1\xCE\x9C\xCE\x9F\xCE\x9A"
                           "\xCE\xA1\xCE\x91\xCE\xA3\xCE\x99\xCE\x91\xCE\xA3";
  const std::string dat = replaced(kado8_dat(), "WARPAGE\r\nMM\r\n4\r\n0\r\n",
                                   name + "\r\nMM\r\n4\r\n12345.6\r\n");
  const RunResult r = run({.program = robust8(), .input = script(kAnswers),
                           .files = {{"KADO8.PAR", kado8_par()}, {"KADO8.DAT", dat}}});
  EXPECT_NE(r.transcript.find("\n NUMBER OF OBSERVATIONS PER EXPT = 4   YIDEAL " + name +
                              " = 12345.6 \nEXPT NO. =  1 \n"),
            std::string::npos)
      << r.transcript;
}

}  // namespace
}  // namespace robust::e2e
