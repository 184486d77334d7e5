// The page as a function of the records, on the worked example of results_test_fixture.h:
// its frame and sections, figures worked out by hand, the escaping of the input texts, the
// early end at the additivity verdict, and when the interaction plot is drawn. The page of a
// real run is checked against its BASE.json, and in a browser, in tests/html_e2e_test.cpp.
#include "results/html_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "analysis/anova.h"
#include "analysis/optimum.h"
#include "analysis/pooling.h"
#include "core/build_config.h"
#include "results/results_test_fixture.h"

namespace robust {
namespace {

std::string page_of(const RunState& st, ResultsEnd end = ResultsEnd::kNormal) {
  return html_page(config_8factor(), st, run_statistics(st, end), end);
}

bool has(const std::string& page, const std::string& part) {
  return page.find(part) != std::string::npos;
}

// The ids of the sections, in their order.
std::vector<std::string> section_ids(const std::string& page) {
  std::vector<std::string> ids;
  const std::regex section(R"re(<section id="([a-z-]+)">)re");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), section);
       it != std::sregex_iterator(); ++it)
    ids.push_back((*it)[1]);
  return ids;
}

// The element names of the page: only those of the page's own structure.
std::set<std::string> element_names(const std::string& page) {
  std::set<std::string> names;
  const std::regex tag(R"(<([A-Za-z][A-Za-z0-9]*))");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), tag); it != std::sregex_iterator();
       ++it)
    names.insert((*it)[1]);
  return names;
}

const std::set<std::string> kPageElements = {
    "html",  "head",  "meta",    "title", "style", "body",   "header",   "h1",       "h2",
    "p",     "section", "table", "caption", "thead", "tbody", "tr",      "th",       "td",
    "span",  "sub",   "div",     "figure", "figcaption", "footer", "svg", "g",       "rect",
    "line",  "polyline", "circle", "text"};

TEST(HtmlPage, OneSelfContainedDocumentInTheIssuesOrder) {
  const std::string page = page_of(test::worked_run());
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(page.ends_with("</body>\n</html>\n"));
  EXPECT_TRUE(has(page, "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                        "'none'; style-src 'unsafe-inline'\">"));
  EXPECT_EQ(section_ids(page),
            (std::vector<std::string>{"run", "factors", "plan", "summary", "response", "plots",
                                      "anova", "verdict", "prediction"}));
  // a heading opens and a note closes every section
  int sections = 0;
  for (std::size_t at = page.find("<section id="); at != std::string::npos;
       at = page.find("<section id=", at + 1), ++sections) {
    const std::string section = page.substr(at, page.find("</section>", at) - at);
    EXPECT_TRUE(has(section, "\n<h2>")) << section.substr(0, 60);
    const std::size_t note = section.rfind("<p class=\"note\">");
    EXPECT_NE(note, std::string::npos) << section.substr(0, 60);
    if (note != std::string::npos) {
      EXPECT_TRUE(section.substr(note).ends_with("</p>\n"));
    }
  }
  EXPECT_EQ(sections, 9);
  // nothing to run and nothing to fetch
  for (const char* part : {"<script", " src=", " href=", "url(", "@import"})
    EXPECT_FALSE(has(page, part)) << part;
  EXPECT_FALSE(std::regex_search(page, std::regex(R"(<[a-z]+[^<>]*\son[a-z]+=)")));
  for (const std::string& name : element_names(page))
    EXPECT_TRUE(kPageElements.contains(name)) << name;
  EXPECT_TRUE(has(page, "@page { size: A4;"));
  EXPECT_TRUE(has(page, "@media print {"));
  for (const char* plot : {"plot-sn", "plot-mean", "plot-interaction", "plot-interaction-mean"})
    EXPECT_TRUE(has(page, "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"plot\" id=\"" +
                              std::string(plot) + "\""))
        << plot;
}

// The worked example by hand (results_test_fixture.h): B averages 13 10 7, C 11 10 9, every
// other factor 10 and the lowest level wins the ties; FACTSQ(B) 108 of TOTSUMSQ 132 is 82 %,
// F 108 / 2 / 6 = 9; |ERRSQ| 12 on 2 degrees of freedom; ADDRATIO 0.05.
TEST(HtmlPage, FiguresOfTheWorkedExample) {
  const std::string page = page_of(test::worked_run());
  EXPECT_TRUE(has(page, "<h1 id=\"title\">WORKED EXAMPLE</h1>"));
  EXPECT_TRUE(has(page, "<th scope=\"row\">Date and time</th><td>01-02-2025 13:04:05</td>"));
  EXPECT_TRUE(has(page, "<td>smaller-the-better: S/N = \xE2\x88\x92" "10 log10(mean of d\xC2\xB2)</td>"));
  EXPECT_TRUE(has(page, "<th scope=\"row\"><span class=\"key\">B</span> SETTING B</th>"
                        "<td class=\"num marked\">13.00</td><td class=\"num\">10.00</td>"
                        "<td class=\"num\">7.00</td><td class=\"num\">6.00</td>"
                        "<td class=\"num\">1</td>"));
  EXPECT_TRUE(has(page, "<tr><th scope=\"row\"><span class=\"key\">A</span> SETTING A</th>"
                        "<td class=\"num marked\">10.00</td><td class=\"num\">10.00</td>"
                        "<td class=\"empty\"></td>"));
  EXPECT_TRUE(has(page, "<tr><th scope=\"row\"><span class=\"key\">B</span> SETTING B</th>"
                        "<td class=\"num\">2</td><td class=\"num\">108.0</td>"
                        "<td class=\"num\">54.0</td><td class=\"num\">81.8</td>"
                        "<td class=\"num\">9</td>"));
  EXPECT_TRUE(has(page, "<tr class=\"error\"><th scope=\"row\">Error</th><td class=\"num\">2</td>"
                        "<td class=\"num\">12.0</td><td class=\"num\">6.0</td>"));
  EXPECT_TRUE(has(page, "<tr class=\"total\"><th scope=\"row\">Total</th><td class=\"num\">17</td>"
                        "<td class=\"num\">132.0</td>"));
  EXPECT_TRUE(has(page, "The error mean square is 5.000 % of the factor sum of squares, "
                        "which the rule calls excellent additivity."));
  EXPECT_TRUE(has(page, "<caption>The reports&#39; practice, pooled: A, D, E, F, G, H in the error "
                        "(optimistic, not in the summary)</caption>"));
  // The pooled prediction at the optimum: B and C, 10 + 3 + 1.
  EXPECT_TRUE(has(page, "<tr><th scope=\"row\">Optimum</th><td class=\"levels\">B, C</td>"
                        "<td class=\"num\">14.00</td>"));
}

// Where the optimum levels, each factor's best on its own, set another pair of A and B than
// their best cell, the summary says so: with the interaction the cell is the better choice.
TEST(HtmlPage, TheBestCellWhereTheOptimumLevelsSetAnotherPair) {
  RunState st = test::worked_run();
  st.optimum.OPTLEVEL[2] = 3;
  const std::string page = page_of(st);
  EXPECT_TRUE(has(page, "id=\"interaction-summary\">A and B interact on the S/N ratio: set them "
                        "together; their best pair of levels is A1 B1 (14.00 dB). The optimum "
                        "levels below take each factor&#39;s best level on its own, A1 B3; set A1 B1 "
                        "instead and compare it as a new setting.</p>"));
}

// The effects found in the worked run (run_statistics_test.cpp): A, B through their
// interaction and C on the S/N ratio, E and G on the mean alone; the prediction at the optimum
// from the cell A1 B1 (14) and C1 (11): 10 + 4 + 1 = 15.
TEST(HtmlPage, TheSummaryOfTheEffectsFound) {
  const std::string page = page_of(test::worked_run());
  EXPECT_TRUE(has(page, "<p class=\"summary\" id=\"roles-summary\">Set A, B, C for robustness: "
                        "their levels move the S/N ratio, and the optimum takes the level with the "
                        "highest S/N ratio. Adjust the mean with E, G: they move the mean, not the "
                        "S/N ratio. D, F, H showed no effect: set them by cost or "
                        "convenience.</p>"));
  EXPECT_TRUE(has(page, "id=\"interaction-summary\">A and B interact on the S/N ratio: set them "
                        "together; their best pair of levels is A1 B1 (14.00 dB).</p>"));
  EXPECT_TRUE(has(page, "<p id=\"method\">The effects on the S/N ratio were tested against its "
                        "replicate error"));
  EXPECT_TRUE(has(page, "<tr class=\"significant\"><th scope=\"row\"><span class=\"key\">E</span> "
                        "SETTING E</th><td class=\"role adjustment\">adjustment</td>"));
  EXPECT_TRUE(has(page, "<tr><th scope=\"row\"><span class=\"key\">D</span> SETTING D</th>"
                        "<td class=\"role none\">no effect found</td>"));
  EXPECT_TRUE(has(page, "At the optimum levels A1 B1 C1 D1 E1 F1 G1 H1 the S/N ratio predicted "
                        "from the effects found (the cell of A \xC3\x97 B, C) is 15.00 dB"));
  EXPECT_TRUE(has(page, "<p class=\"summary\" id=\"set-otherwise\">Factors without an effect "
                        "found (D, F, H) add nothing to these predictions and may be set "
                        "otherwise than the optimum says, by cost or convenience.</p>"));
  // the S/N table marks B and C (not A, whose own effect is 0), the table of means B, E, G
  EXPECT_TRUE(has(page, "<td class=\"num\">1</td><td class=\"flag marked\">yes</td></tr>"));
  EXPECT_FALSE(has(page, "id=\"noise-notice\""));
}

// Without a replicate error the randomization test is the verdict, and the summary says why
// that test is weak: with one observation per experiment, and with observations all equal.
TEST(HtmlPage, WithoutAReplicateErrorTheSummarySaysWhyTheTestIsWeak) {
  RunState one = test::worked_run();
  one.response.NOBS = 1;
  RunState equal = test::worked_run();
  for (int i = 1; i <= kExperiments; ++i)
    for (int k = 1; k <= 3; ++k) equal.obs.y[i][k] = static_cast<float>(test::worked_mean(i));
  const struct {
    const RunState* st;
    const char* why;
  } cases[] = {{&one, "With one observation per experiment there is no replicate error, so the "
                      "effects on the S/N ratio were judged by the randomization test."},
               {&equal, "The observations leave no replicate error of the S/N ratios"}};
  for (const auto& c : cases) {
    const std::string page = page_of(*c.st);
    EXPECT_TRUE(has(page, std::string("<p id=\"method\">") + c.why)) << c.why;
    EXPECT_TRUE(has(page, "That test is weak: it judges each factor against the S/N ratios "
                          "shuffled at random, so the other factors&#39; real effects count as "
                          "noise"));
    EXPECT_TRUE(has(page, "<caption>The effects on the S/N ratio by the randomization test: 9999 "
                          "shuffles, seed 20181818</caption>"));
  }
  EXPECT_TRUE(has(page_of(one), "With one observation per experiment the effects on the mean are "
                                "not tested."));
  // Equal observations leave no variation within the experiments either: nothing tests the
  // mean, no page text says it was, and the mean has no interval of its expected value.
  const std::string page = page_of(equal);
  EXPECT_TRUE(has(page, "Every experiment&#39;s observations are equal, so there is no variation "
                        "within the experiments to test the effects on the mean against: they "
                        "are not tested."));
  EXPECT_FALSE(has(page, "tested against the variation"));
  EXPECT_FALSE(has(page, "passed the analysis of variance of the observations"));
  EXPECT_TRUE(has(page, "No interaction of A and B (L18 columns 1 and 2) was found on the S/N "
                        "ratio."));
  // the table of means marks no factor either way: "–" where nothing was tested
  const std::size_t means = page.find("<table id=\"response-mean\"");
  ASSERT_NE(means, std::string::npos);
  const std::string table = page.substr(means, page.find("</table>", means) - means);
  EXPECT_FALSE(has(table, "class=\"flag\"")) << table;
  EXPECT_FALSE(has(table, "class=\"flag marked\"")) << table;
  const std::size_t optimum = page.find("id=\"optimum-summary\"");
  ASSERT_NE(optimum, std::string::npos);
  const std::string summary = page.substr(optimum, page.find("</p>", optimum) - optimum);
  // sqrt(F(1, 17) * 3 * 180 / 17 * (1 / 54 + 1 / 3)) = sqrt(4.4513 * 10.588 * 1.0556) = 7.053
  EXPECT_TRUE(has(summary, "The mean predicted from the effects on the mean (none: the overall "
                           "mean) is 50.00 MM, the mean of one confirmation experiment of 3 "
                           "observations between 42.95 and 57.05 MM."))
      << summary;
}

TEST(HtmlPage, TextsOfTheInputFilesShowAsTyped) {
  RunState st = test::worked_run();
  st.factors.TITLE = "<script>alert(\"x\")</script> & 'q'";
  st.factors.factor[2].FDESC = "  <b>NAME</b";      // cut to 10 characters
  st.factors.factor[3].LTEXT[1] = "<i>&\"'";         // 6 characters
  st.factors.factor[4].FLETTER = "<";
  st.response.YNAME = " <u>LEN</u> ";
  st.response.YUNIT = " \"MM\" & 'IN'";
  const std::string page = page_of(st);
  for (const std::string& name : element_names(page))
    EXPECT_TRUE(kPageElements.contains(name)) << name;
  const std::string title = "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;q&#39;";
  EXPECT_TRUE(has(page, "<title>" + title + "</title>"));
  EXPECT_TRUE(has(page, "<h1 id=\"title\">" + title + "</h1>"));
  EXPECT_TRUE(has(page, "<td>&lt;b&gt;NAME&lt;/b</td>"));
  EXPECT_TRUE(has(page, "<td>&lt;i&gt;&amp;&quot;&#39;</td>"));
  EXPECT_TRUE(has(page, ">&lt;i&gt;&amp;&quot;&#39;</text>"));  // under the level in the plots
  EXPECT_TRUE(has(page, "data-panel=\"&lt;\""));
  EXPECT_TRUE(has(page, "Mean of &lt;u&gt;LEN&lt;/u&gt; (&quot;MM&quot; &amp; &#39;IN&#39;)"));
  EXPECT_FALSE(has(page, "<script"));
}

TEST(HtmlPage, AnEarlyEndShowsWhatWasComputedAndWhyItStops) {
  RunState st = test::worked_run_to_verdict();
  st.anova.ADDRATIO = 0.5f;
  st.anova.verdict = Verdict::kFailure;
  const std::string page = page_of(st, ResultsEnd::kAdditivityFailure);
  EXPECT_EQ(section_ids(page), (std::vector<std::string>{"run", "factors", "plan", "summary",
                                                         "response", "plots", "anova",
                                                         "verdict"}));
  EXPECT_TRUE(has(page, "<p class=\"notice\" id=\"early-end\">This run ended at the additivity "
                        "verdict (failure of additivity)"));
  EXPECT_TRUE(has(page, "The error mean square is 50.00 % of the factor sum of squares, "
                        "which the rule calls failure of additivity."));
  EXPECT_TRUE(has(page, "the analysis stops here"));
  // the sums of squares and the response tables, without an optimum, pooling or predictions
  EXPECT_TRUE(has(page, "<td class=\"num\">108.0</td>"));
  EXPECT_TRUE(has(page, "<td class=\"num\">13.00</td><td class=\"num\">10.00</td>"));
  for (const char* part : {"class=\"num marked\"", "point marked", "error-bar", "anova-pooled",
                           "id=\"predictions\"", "<td class=\"flag\">yes"})
    EXPECT_FALSE(has(page, part)) << part;
  EXPECT_TRUE(has(page, "id=\"plot-interaction\""));
}

// With a three-level first factor there is no A x B interaction to plot.
TEST(HtmlPage, NoInteractionPlotWithAThreeLevelFirstFactor) {
  RunState st = test::worked_run();
  test::set_up_factors(st, 7, true);
  compute_level_averages(st.factors, st.sn.SNVAL, st.anova);
  compute_variance(st.factors, st.sn.SNVAL, st.anova);
  compute_additivity_ratio(st.anova);
  compute_contributions(st.factors, st.anova);
  st.pooling = mark_poolable(st.factors, st.anova);
  compute_error_terms(st.factors, st.anova);
  choose_optimum_levels(st.factors, st.anova, st.optimum);
  const std::string page = page_of(st);
  EXPECT_TRUE(has(page, "id=\"plot-sn\""));
  EXPECT_FALSE(has(page, "interaction"));
  EXPECT_FALSE(has(page, "<td class=\"empty\"></td>"));  // every factor has 3 levels
}

TEST(HtmlPage, FileName) { EXPECT_EQ(html_file_name("KADO8"), "KADO8.html"); }

}  // namespace
}  // namespace robust
