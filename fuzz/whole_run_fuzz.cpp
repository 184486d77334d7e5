// A whole session in-process on an arbitrary parameter file and an arbitrary measured-data
// file, with a fixed dialogue, writing its report files to a temporary folder (TMPDIR).
//
// Input: one byte of choices (chart, SN type), two bytes giving the length of the parameter
// file, the parameter file, and the measured-data file.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/build_config.h"
#include "session/session.h"
#include "terminal/console.h"
#include "tests/temp_folder.h"

namespace {

void write_file(const char* name, const std::string& content) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  if (!content.empty() && ::write(fd, content.data(), content.size()) !=
                              static_cast<ssize_t>(content.size()))
    std::abort();
  ::close(fd);
}

int memory_file(const std::string& content) {
  int fd = memfd_create("dialogue", 0);
  if (fd < 0) std::abort();
  if (::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
    std::abort();
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// One scratch folder for the whole process, entered at the first input and removed when the
// process ends normally (after a crash it stays, with the last input's report files).
void enter_scratch_folder() {
  static const robust::TempFolder scratch = [] {
    robust::TempFolder folder("robust-fuzz");
    if (chdir(folder.path().c_str()) != 0) std::abort();
    return folder;
  }();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  enter_scratch_folder();
  const int choices = data[0];
  const std::size_t par_length = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
  const char* bytes = reinterpret_cast<const char*>(data) + 3;
  write_file("KADO8.PAR", std::string(bytes, par_length));
  write_file("KADO8.DAT", std::string(bytes + par_length, size - 3 - par_length));

  std::string dialogue;
  dialogue += (choices & 1) ? "1\n" : "0\n";             // chart
  dialogue += "\n\n";                                     // default parameter and data files
  dialogue += std::to_string(1 + (choices >> 1) % 4) + "\n";  // SN type
  dialogue += "\n";                                       // continue
  dialogue += (choices & 8) ? "1,2,3,1,2,3,1,2\n" : "1,1,1,1,1,1,1\n";  // nominal
  dialogue += "1,1,1,1,1,1,1,1\n";                        // optimum
  dialogue += "0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0\n";         // the end
  dialogue += "\n";

  const int in = memory_file(dialogue);
  const int out = ::open("/dev/null", O_WRONLY);
  {
    robust::Console console(in, out);
    (void)robust::run_session(robust::config_8factor(), console);
  }
  ::close(in);
  ::close(out);
  return 0;
}
