// A file descriptor with one owner: closed when the owner goes, or by close() where the caller
// wants to know whether the close failed.
#pragma once

#include <utility>

#include "platform/files.h"

namespace robust {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { close(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Closes the descriptor (it is released even when close reports an error); returns 0 or
  // the errno of the failure. Closing nothing succeeds.
  int close() {
    if (fd_ < 0) return 0;
    return close_descriptor(std::exchange(fd_, -1));
  }

 private:
  int fd_ = -1;
};

}  // namespace robust
