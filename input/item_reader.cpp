#include "input/item_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "core/run_end.h"
#include "input/number_syntax.h"

namespace robust {

namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A tab counts as a blank wherever blanks separate or pad items (files pasted from a
// spreadsheet hold tabs between their values).
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& chars) {
  std::size_t first = 0;
  while (first < chars.size() && is_blank(chars[first])) ++first;
  std::size_t last = chars.size();
  while (last > first && is_blank(chars[last - 1])) --last;
  return chars.substr(first, last - first);
}

}  // namespace

ItemReader::ItemReader(std::string bytes) : bytes_(std::move(bytes)) {
  // An editor's UTF-8 signature is no part of the text (it would end up in the first item).
  if (bytes_.starts_with(kByteOrderMark)) bytes_.erase(0, kByteOrderMark.size());
  const std::size_t eof_mark = bytes_.find(kCtrlZ);
  if (eof_mark != std::string::npos) bytes_.resize(eof_mark);
  std::erase(bytes_, '\0');
  end_ = bytes_.size();
}

bool ItemReader::at_end() const { return pos_ >= end_; }

void ItemReader::skip_blanks() {
  while (pos_ < end_ && is_blank(bytes_[pos_])) ++pos_;
}

bool ItemReader::take_line_end() {
  if (pos_ >= end_) return false;
  if (bytes_[pos_] == '\r') {
    ++pos_;
    if (pos_ < end_ && bytes_[pos_] == '\n') ++pos_;
    return true;
  }
  if (bytes_[pos_] == '\n') {
    ++pos_;
    return true;
  }
  return false;
}

ItemReader::Item ItemReader::read_item(Kind kind) {
  skip_blanks();
  if (at_end()) fatal("Input past end of file", "2000:0010");
  Item item;
  if (kind == Kind::kText && bytes_[pos_] == '"') {
    read_quoted(item);
  } else {
    read_plain(kind, item);
  }
  return item;
}

void ItemReader::read_quoted(Item& item) {
  item.quoted = true;
  ++pos_;  // the opening quote
  while (pos_ < end_ && bytes_[pos_] != '"') {
    const char c = bytes_[pos_];
    const bool lone_lf = c == '\n' && bytes_[pos_ - 1] != '\r';  // pos_ - 1 is at least the quote
    if (!lone_lf) item.chars += c;
    ++pos_;
  }
  if (at_end()) return;  // an unclosed quote runs to the end of the text
  ++pos_;                // the closing quote
  skip_blanks();
  if (pos_ < end_ && bytes_[pos_] == ',') {
    ++pos_;
  } else {
    take_line_end();
  }
}

void ItemReader::read_plain(Kind kind, Item& item) {
  const std::size_t start = pos_;
  while (pos_ < end_) {
    const char c = bytes_[pos_];
    if (c == ',' || c == '\r' || c == '\n' || (kind == Kind::kNumber && is_blank(c))) break;
    ++pos_;
  }
  item.chars.assign(bytes_, start, pos_ - start);
  if (at_end()) return;
  if (bytes_[pos_] == ',') {
    ++pos_;
  } else if (is_blank(bytes_[pos_])) {
    skip_blanks();
    if (pos_ < end_ && bytes_[pos_] == ',') {
      ++pos_;
    } else {
      take_line_end();
    }
  } else {
    take_line_end();
  }
}

std::string ItemReader::read_text() {
  Item item = read_item(Kind::kText);
  if (item.quoted) return std::move(item.chars);
  return trimmed(item.chars);
}

NumberItem ItemReader::read_number_item() {
  const Item item = read_item(Kind::kNumber);
  const NumberPrefix number = scan_number(item.chars);
  const std::optional<float> value = number_to_single(number);
  if (!value) fatal("Overflow", "2000:0011");
  return {number.found, *value, trimmed(item.chars)};
}

float ItemReader::read_number() { return read_number_item().value; }

std::int16_t ItemReader::read_integer() {
  const Item item = read_item(Kind::kNumber);
  const std::optional<std::int16_t> value = number_to_int16(scan_number(item.chars));
  if (!value) fatal("Overflow", "2000:0012");
  return *value;
}

// ---------------------------------------------------------------------------------------
// Opening input files.

namespace {

// The owner of an open descriptor (or of none, -1): closes it on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      close_if_open();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { close_if_open(); }

  bool is_open() const { return fd_ >= 0; }
  int get() const { return fd_; }

 private:
  void close_if_open() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

struct DirectoryCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using Directory = std::unique_ptr<DIR, DirectoryCloser>;

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_without_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (ascii_lower(a[k]) != ascii_lower(b[k])) return false;
  }
  return true;
}

// The one entry of the name's folder whose name equals the name's last part without regard
// to case; nothing when there is none or more than one.
std::optional<std::string> case_folded_match(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
  const std::string prefix = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
  if (leaf.empty()) return std::nullopt;

  const Directory dir(::opendir(folder.c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (same_without_case(entry->d_name, leaf)) {
      ++matches;
      found = prefix + entry->d_name;
    }
  }
  if (matches != 1) return std::nullopt;
  return found;
}

FileDescriptor open_for_reading(const std::string& name) {
  return FileDescriptor(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
}

}  // namespace

bool has_extension(std::string_view name, std::string_view extension) {
  return name.size() >= extension.size() &&
         same_without_case(name.substr(name.size() - extension.size()), extension);
}

std::string read_input_file(const std::string& name, const char* site) {
  // A NUL in a typed name would silently open the file named by the part before it.
  if (name.find('\0') != std::string::npos) fatal("File not found", site);

  FileDescriptor file = open_for_reading(name);
  if (!file.is_open() && errno == ENOENT) {
    if (const std::optional<std::string> other = case_folded_match(name)) {
      file = open_for_reading(*other);
    }
  }
  if (!file.is_open()) fatal("File not found", site);

  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode)) fatal("File not found", site);

  std::string bytes;
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      fatal("File not found", site);
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace robust
