// The arithmetic helpers end the run with a fault of their own site; a step of the analysis
// reports it at its own place instead, so that the error report tells which step failed.
#pragma once

#include <utility>

#include "core/run_end.h"

namespace robust {

template <typename Step>
decltype(auto) at_site(const char* site, Step&& step) {
  try {
    return std::forward<Step>(step)();
  } catch (FatalError& error) {
    error.site = site;
    throw;
  }
}

}  // namespace robust
