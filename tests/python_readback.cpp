/*
 * Checks files left by a run by handing them to python3 through the shell. read_back has the
 * embedded script flatten a JSON file into tab-separated lines and builds a Flat from them; texts
 * in those lines are JSON literals, which unquote decodes. page_problems runs a checking script on
 * a page and its JSON file. Scratch files go one level above the run's folder, which keeps them
 * out of the results.
 */
#include "tests/python_readback.h"

#include <cstdlib>
#include <fstream>

#include "format/utf8.h"

namespace robust::e2e {
namespace {

// Prints one line per value: its path, its kind and its value (a text as a JSON string with
// every character above 127 escaped, a float in Python's shortest repr).
const char kFlattener[] = R"PY(
import json, sys
class Obj(list): pass
def pairs(p):
    keys = [k for k, _ in p]
    if len(keys) != len(set(keys)): raise ValueError("a key twice: %r" % keys)
    return Obj(p)
def constant(c): raise ValueError("not a JSON number: " + c)
with open(sys.argv[1], encoding="utf-8", errors="strict") as f:
    doc = json.load(f, object_pairs_hook=pairs, parse_constant=constant)
out = []
def walk(path, v):
    if isinstance(v, Obj):
        out.append("%s\tobject\t%d" % (path, len(v)))
        for k, x in v: walk(path + "." + k if path else k, x)
    elif isinstance(v, list):
        out.append("%s\tarray\t%d" % (path, len(v)))
        for i, x in enumerate(v): walk("%s[%d]" % (path, i), x)
    elif v is None: out.append(path + "\tnull\t")
    elif isinstance(v, bool): out.append(path + "\tbool\t" + ("true" if v else "false"))
    elif isinstance(v, int): out.append(path + "\tint\t" + str(v))
    elif isinstance(v, float): out.append(path + "\tfloat\t" + repr(v))
    else: out.append(path + "\ttext\t" + json.dumps(v, ensure_ascii=True))
walk("", doc)
sys.stdout.write("\n".join(out) + "\n")
)PY";

}  // namespace

// The first and last characters are taken to be the quotes and skipped. An escape outside the
// table throws std::out_of_range.
std::string unquote(const std::string& literal) {
  std::string out;
  for (std::size_t k = 1; k + 1 < literal.size(); ++k) {
    if (literal[k] != '\\') {
      out += literal[k];
      continue;
    }
    const char escape = literal[++k];
    if (escape != 'u') {
      const std::map<char, char> simple = {{'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'b', '\b'},
                                           {'f', '\f'}, {'"', '"'},  {'\\', '\\'}, {'/', '/'}};
      out += simple.at(escape);
      continue;
    }
    unsigned code = std::stoul(literal.substr(k + 1, 4), nullptr, 16);
    k += 4;
    if (code >= 0xD800 && code < 0xDC00) {  // a surrogate pair
      const unsigned low = std::stoul(literal.substr(k + 3, 4), nullptr, 16);
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      k += 6;
    }
    append_utf8(out, code);
  }
  return out;
}

std::optional<Flat> read_back(const RunResult& r, const std::string& name) {
  // The block below closes the script file, and so flushes it, before python3 reads it.
  const std::string dir = r.folder;
  { std::ofstream(dir + "/../flatten.py") << kFlattener; }
  const std::string command = "cd '" + dir + "' && python3 ../flatten.py '" + name +
                              "' > ../flat.txt 2> ../flat.err";
  // The script also fails on a repeated key, on NaN or Infinity and on invalid UTF-8, so these end
  // here too.
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << name << " is not read by python3's json module:\n"
                  << read_file(dir + "/../flat.err");
    return std::nullopt;
  }
  return Flat(read_file(dir + "/../flat.txt"));
}

bool have_python() { return std::system("command -v python3 >/dev/null 2>&1") == 0; }

std::string page_problems(const RunResult& r, const std::string& base) {
  const std::string out = r.folder + "/../page-check.txt";
  const std::string command = "python3 '" + source_dir() + "/tests/page_check.py' '" + r.folder +
                              "/" + base + ".html' '" + r.folder + "/" + base + ".json' > '" +
                              out + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string problems = read_file(out);
  // A silent failure needs words of its own, since an empty result means the page passed.
  if (status != 0 && problems.empty()) return "page_check.py failed without a word";
  return status == 0 ? "" : problems;
}

}  // namespace robust::e2e
