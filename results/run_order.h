// The run order of the run sheet: a random order of the 18 experiments, so that a drift of
// the process (a warming machine, a wearing tool, a new batch of material) spreads over the
// levels of every factor instead of following a column of the array.
//
// The order is a function of its seed alone, the same with every compiler and library: the
// generator is std::mt19937_64, whose outputs the language fixes, and the draw and the shuffle
// are our own (std::uniform_int_distribution and std::shuffle differ between libraries).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace robust {

// A draw from 0 to n - 1 (n >= 1) that favours no value: the outputs of `next` below
// 2^64 mod n, the incomplete block, are drawn again; an accepted output x gives x mod n.
std::uint64_t draw_below(std::uint64_t n, const std::function<std::uint64_t()>& next);

// 1 to n shuffled by Fisher and Yates: for i = n - 1 down to 1, the element at i changes
// places with the one at draw_below(i + 1).
std::vector<int> shuffled(int n, const std::function<std::uint64_t()>& next);

// The experiments in the order to run them (element 0 the first to run), from `seed`.
std::vector<int> run_sequence(std::uint64_t seed);

// For each experiment 1 to 18 (element 0 unused), its place 1 to 18 in `sequence`.
std::array<int, 19> run_places(const std::vector<int>& sequence);

}  // namespace robust
