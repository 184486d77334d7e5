// The report page in a real browser: headless Chromium (ROBUST_CHROMIUM, else chromium or
// chromium-browser on PATH) renders the KADO8 page to PNG and to PDF. The page's own layout,
// measured by the same browser in a copy that runs one script, says where each plot lies;
// tests/page_pixels.py decodes the screenshot and finds every panel drawn and every point's
// marker at its place. The PDF is A4. The browser reports no error (a page error, a blocked
// fetch or script, a console message) in any of its runs. Skipped, with the reason, only
// where no browser is found.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/temp_folder.h"

namespace robust::e2e {
namespace {

namespace fs = std::filesystem;

// The browser on PATH: the first of chromium and chromium-browser; empty when there is
// none, `why` then says so.
std::string find_browser_on_path(std::string& why) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (const char* name : {"chromium", "chromium-browser"}) {
    std::size_t start = 0;
    while (start <= folders.size()) {
      const std::size_t end = std::min(folders.find(':', start), folders.size());
      const std::string folder = folders.substr(start, end - start);
      const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
      start = end + 1;
    }
  }
  why = "no headless Chromium: neither chromium nor chromium-browser is on PATH, and "
        "ROBUST_CHROMIUM is not set (.ci/run installs Debian's chromium)";
  return "";
}

std::string shell_quoted(const std::string& text) { return "'" + text + "'"; }

// Headless runs of the browser inside one folder: each with a fresh, empty profile, and a
// home and a temporary folder of its own, so that nothing is left outside the folder.
class Browser {
 public:
  explicit Browser(std::string program) : program_(std::move(program)), folder_("robust-browser") {
    for (const char* sub : {"home", "tmp"}) fs::create_directory(folder_.path() / sub);
  }
  const fs::path& folder() const { return folder_.path(); }

  struct Run {
    int status = -1;
    std::string out;  // standard output
    std::string log;  // standard error: the browser's log
  };

  // Runs the browser on `page` with `args`, the window `width` x `height`.
  Run run(const std::vector<std::string>& args, const fs::path& page, int width, int height) {
    const fs::path dir = folder_.path();
    const std::string n = std::to_string(++runs_);
    const fs::path profile = dir / ("profile-" + n);
    std::string command = "cd " + shell_quoted(dir.string()) + " && env HOME=" +
                          shell_quoted((dir / "home").string()) + " TMPDIR=" +
                          shell_quoted((dir / "tmp").string()) + " XDG_CONFIG_HOME=" +
                          shell_quoted((dir / "home/.config").string()) + " XDG_CACHE_HOME=" +
                          shell_quoted((dir / "home/.cache").string()) + " timeout 120 " +
                          shell_quoted(program_) +
                          " --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --hide-scrollbars --force-device-scale-factor=1"
                          " --enable-logging=stderr --v=0 --user-data-dir=" +
                          shell_quoted(profile.string()) + " --window-size=" + std::to_string(width) +
                          "," + std::to_string(height);
    if (::geteuid() == 0) command += " --no-sandbox";  // the sandbox refuses root
    for (const std::string& arg : args) command += " " + shell_quoted(arg);
    const fs::path out = dir / ("out-" + n + ".txt");
    const fs::path log = dir / ("log-" + n + ".txt");
    command += " " + shell_quoted("file://" + page.string()) + " > " + shell_quoted(out.string()) + " 2> " +
               shell_quoted(log.string()) + " < /dev/null";
    Run result;
    const int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_file(out.string());
    result.log = read_file(log.string());
    return result;
  }

 private:
  std::string program_;
  TempFolder folder_;
  int runs_ = 0;
};

// What the browser reports about the page itself: console messages, among them a blocked
// script or fetch, and script errors. Its other complaints (no system bus, no GPU) are
// about the machine.
std::vector<std::string> page_errors(const std::string& log) {
  std::vector<std::string> errors;
  for (const std::string& line : lines(log))
    if (line.find(":CONSOLE") != std::string::npos || line.find("Uncaught") != std::string::npos)
      errors.push_back(line);
  return errors;
}

#define EXPECT_CLEAN_RUN(run, what)                                                   \
  do {                                                                                \
    EXPECT_EQ((run).status, 0) << what << " failed:\n" << (run).log;                  \
    for (const std::string& error_ : page_errors((run).log))                         \
      ADD_FAILURE() << what << ": the browser reported " << error_;                   \
  } while (0)

// A copy of the page that measures its own layout once loaded: the page's size and each plot's
// box, in a hidden <pre id="layout">. Only this copy may run a script.
std::string measuring_copy(const std::string& page) {
  const std::string policy = "content=\"default-src 'none'; style-src 'unsafe-inline'\"";
  const std::size_t at = page.find(policy);
  const std::size_t end = page.rfind("</body>");
  if (at == std::string::npos || end == std::string::npos) return "";
  std::string copy = page;
  copy.insert(end, R"(<script>
addEventListener('load', () => {
  const root = document.documentElement;
  const lines = ['page ' + root.scrollWidth + ' ' + root.scrollHeight];
  for (const svg of document.querySelectorAll('svg.plot')) {
    const r = svg.getBoundingClientRect();
    lines.push(['svg', svg.id, r.left + scrollX, r.top + scrollY, r.width, r.height].join(' '));
  }
  const pre = document.createElement('pre');
  pre.id = 'layout';
  pre.hidden = true;
  pre.textContent = lines.join('\n');
  document.body.appendChild(pre);
});
</script>
)");
  copy.replace(at, policy.size(),
               "content=\"default-src 'none'; style-src 'unsafe-inline'; script-src "
               "'unsafe-inline'\"");
  return copy;
}

void write(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

TEST(BrowserE2e, RendersThePageToPngAndPdf) {
  // ROBUST_CHROMIUM names the browser to use: one that cannot be run is a fault, not a skip.
  std::string why;
  const char* set = std::getenv("ROBUST_CHROMIUM");
  const std::string program =
      set != nullptr && *set != '\0' ? std::string(set) : find_browser_on_path(why);
  if (program.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(::access(program.c_str(), X_OK), 0) << "ROBUST_CHROMIUM names " << program
                                                << ", which cannot be run";
  if (std::system("command -v python3 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 is missing: the screenshot is not decoded";

  const RunResult r = run({.program = robust8(),
                           .args = {"--html"},
                           .input = "0\n\n\n\n\n1,2,2,2,2,2,2,2\n1,3,1,2,3,3,3,3\n0,0,0,0,0,0,0,0\n",
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  ASSERT_EQ(r.exit_status, 0) << r.transcript;
  ASSERT_TRUE(r.files.contains("KADO8.html"));
  const std::string& page = r.files.at("KADO8.html");

  Browser browser(program);
  const fs::path page_file = browser.folder() / "KADO8.html";
  const fs::path copy_file = browser.folder() / "measured.html";
  write(page_file, page);
  const std::string copy = measuring_copy(page);
  ASSERT_FALSE(copy.empty()) << "the page has no content security policy or no </body>";
  write(copy_file, copy);

  constexpr int kWidth = 1000;
  const Browser::Run measured = browser.run({"--dump-dom"}, copy_file, kWidth, 1000);
  EXPECT_CLEAN_RUN(measured, "measuring the layout");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(measured.out, m, std::regex(R"(<pre id="layout" hidden="">([^<]*)</pre>)")))
      << measured.out.substr(0, 400) << "\n" << measured.log;
  const std::string layout = m[1];
  std::smatch size;
  ASSERT_TRUE(std::regex_search(layout, size, std::regex(R"(page (\d+) (\d+))"))) << layout;
  EXPECT_EQ(std::stoi(size[1]), kWidth) << "the page is wider than the window";
  const int height = std::stoi(size[2]);
  EXPECT_GT(height, 1000);
  write(browser.folder() / "layout.txt", layout + "\n");

  const fs::path png = browser.folder() / "page.png";
  const Browser::Run shot = browser.run({"--screenshot=" + png.string()}, page_file, kWidth, height);
  EXPECT_CLEAN_RUN(shot, "the screenshot");
  ASSERT_TRUE(fs::exists(png)) << shot.log;
  const std::string pixels_out = (browser.folder() / "pixels.txt").string();
  const std::string check = "python3 " + shell_quoted(source_dir() + "/tests/page_pixels.py") + " " +
                            shell_quoted(png.string()) + " " +
                            shell_quoted((browser.folder() / "layout.txt").string()) + " " +
                            shell_quoted(page_file.string()) + " > " + shell_quoted(pixels_out) + " 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0) << read_file(pixels_out);

  const fs::path pdf = browser.folder() / "page.pdf";
  const Browser::Run print =
      browser.run({"--print-to-pdf=" + pdf.string(), "--no-pdf-header-footer"}, page_file, kWidth,
                  1000);
  EXPECT_CLEAN_RUN(print, "printing");
  const std::string document = read_file(pdf.string());
  ASSERT_TRUE(document.starts_with("%PDF-")) << "no PDF written:\n" << print.log;
  EXPECT_NE(document.find("%%EOF", document.size() > 64 ? document.size() - 64 : 0),
            std::string::npos);
  // Every page A4: 595.28 x 841.89 points, as the print style sheet asks.
  const std::regex media(R"(/MediaBox \[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])");
  int pages = 0;
  for (auto it = std::sregex_iterator(document.begin(), document.end(), media);
       it != std::sregex_iterator(); ++it, ++pages) {
    EXPECT_NEAR(std::stod((*it)[1]), 595.28, 1.0);
    EXPECT_NEAR(std::stod((*it)[2]), 841.89, 1.0);
  }
  EXPECT_GE(pages, 2) << "the whole report on one page?";
}

}  // namespace
}  // namespace robust::e2e
