// The results file and the page of a run read back by python3, independently of the program:
// BASE.json by its json module, strict (valid UTF-8, no NaN, no key twice), flattened into one
// entry per value, named by its path ("confirmation.sn_interval[0]", "optimum.levels.A");
// BASE.html by tests/page_check.py against BASE.json.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "tests/e2e_harness.h"

namespace robust::e2e {

// Whether python3 is there to read them; a test without it is skipped.
bool have_python();

// What tests/page_check.py finds wrong with BASE.html against BASE.json in the run's folder:
// empty when nothing.
std::string page_problems(const RunResult& r, const std::string& base);

// A JSON string literal as Python's json.dumps writes it with ensure_ascii, back to UTF-8.
std::string unquote(const std::string& literal);

// The document as the flattener printed it.
class Flat {
 public:
  explicit Flat(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      const std::size_t tab1 = line.find('\t');
      const std::size_t tab2 = line.find('\t', tab1 + 1);
      entries_[line.substr(0, tab1)] = {line.substr(tab1 + 1, tab2 - tab1 - 1),
                                        line.substr(tab2 + 1)};
    }
  }
  bool has(const std::string& path) const { return entries_.contains(path); }
  std::string kind(const std::string& path) const { return at(path).kind; }
  bool is_null(const std::string& path) const { return kind(path) == "null"; }
  // A number, integer or float.
  double num(const std::string& path) const {
    const Entry& e = at(path);
    EXPECT_TRUE(e.kind == "int" || e.kind == "float") << path << " is " << e.kind;
    return e.kind == "int" || e.kind == "float" ? std::stod(e.value) : std::nan("");
  }
  long integer(const std::string& path) const {
    const Entry& e = at(path);
    EXPECT_EQ(e.kind, "int") << path;
    return e.kind == "int" ? std::stol(e.value) : -99999;
  }
  std::string raw(const std::string& path) const { return at(path).value; }
  std::string text(const std::string& path) const {
    const Entry& e = at(path);
    EXPECT_EQ(e.kind, "text") << path;
    return e.kind == "text" ? unquote(e.value) : "";
  }
  bool boolean(const std::string& path) const {
    EXPECT_EQ(kind(path), "bool") << path;
    return raw(path) == "true";
  }
  std::size_t size(const std::string& path) const {
    const Entry& e = at(path);
    EXPECT_TRUE(e.kind == "array" || e.kind == "object") << path;
    return std::stoul(e.value);
  }

 private:
  struct Entry {
    std::string kind;
    std::string value;
  };
  const Entry& at(const std::string& path) const {
    static const Entry missing{"missing", ""};
    const auto it = entries_.find(path);
    if (it == entries_.end()) {
      ADD_FAILURE() << "no member " << path;
      return missing;
    }
    return it->second;
  }
  std::map<std::string, Entry> entries_;
};

// `name` in the folder of the run `r`, read back; nothing (and a failure) when python3's
// json module does not read it.
std::optional<Flat> read_back(const RunResult& r, const std::string& name);

}  // namespace robust::e2e
