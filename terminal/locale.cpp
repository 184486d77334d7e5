/*
 * Picks the first of three variable values that is neither null nor empty, cuts out its code set
 * and compares that in lower case. The environment version only supplies the getenv results.
 */
#include "terminal/locale.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace robust {
namespace {

bool set(const char* v) { return v != nullptr && *v != '\0'; }

std::string lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, hence the unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool names_utf8_locale(const char* lc_all, const char* lc_ctype, const char* lang) {
  const char* name = set(lc_all) ? lc_all : set(lc_ctype) ? lc_ctype : set(lang) ? lang : "";
  // "ll_CC.CODESET@modifier": only the code set counts.
  std::string_view n(name);
  const std::size_t dot = n.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = n.substr(dot + 1);
  // Without an '@', find gives npos and substr keeps everything.
  codeset = codeset.substr(0, codeset.find('@'));
  const std::string c = lower(codeset);
  return c == "utf-8" || c == "utf8";
}

bool environment_names_utf8_locale() {
  return names_utf8_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace robust
