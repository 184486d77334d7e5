// A fresh folder for one test, owned by one object: made in the temporary folder (TMPDIR,
// else /tmp) and removed with everything in it when the object goes, also where the test
// took the rights away from a folder inside it.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace robust {

class TempFolder {
 public:
  TempFolder() = default;  // owns no folder
  // A new folder named `prefix` and six random characters, in `parent` (default: the
  // temporary folder).
  explicit TempFolder(const std::string& prefix,
                      const std::filesystem::path& parent =
                          std::filesystem::temp_directory_path()) {
#ifdef _WIN32
    // No mkdtemp: names are tried until one is new (create_directory makes it or says no).
    static std::random_device seed;
    std::mt19937 random(seed());
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      std::string name = prefix + "-";
      for (int k = 0; k < 6; ++k) name += kChars[random() % (sizeof kChars - 1)];
      std::error_code error;
      if (std::filesystem::create_directory(parent / name, error)) path_ = parent / name;
    }
    if (path_.empty()) throw std::runtime_error("cannot make a folder in " + parent.string());
#else
    std::string templ = (parent / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(templ.data()))
      throw std::runtime_error("cannot make a folder in " + parent.string());
    path_ = templ;
#endif
  }
  ~TempFolder() { remove(); }
  TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TempFolder& operator=(TempFolder&& other) noexcept {
    if (this != &other) {
      remove();
      path_ = std::exchange(other.path_, {});
    }
    return *this;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

  // The names of what the folder holds, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  // Gives the owner every right on the folders below `path` (never through a link), so that
  // a folder the test made read-only or unsearchable can still be emptied.
  static void make_removable(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
#ifdef _WIN32
    // A read-only file cannot be deleted on Windows.
    if (fs::is_regular_file(fs::symlink_status(path, ignored)))
      fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
#endif
    if (!fs::is_directory(fs::symlink_status(path, ignored))) return;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::directory_iterator(path, ignored)) make_removable(entry.path());
  }
  void remove() {
    if (path_.empty()) return;
    make_removable(path_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
  }

  std::filesystem::path path_;
};

// The whole content of the file `name` ("" when it cannot be read).
inline std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace robust
