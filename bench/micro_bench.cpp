// Microbenchmarks: the free number form, and the whole analysis from an S/N vector.
#include <benchmark/benchmark.h>

#include <array>

#include "analysis/anova.h"
#include "analysis/pooling.h"
#include "core/run_state.h"
#include "format/number_form.h"
#include "plan/l18.h"

namespace {

// The argument moves a little each iteration, so the conversion cannot be folded to a constant,
// and DoNotOptimize keeps the unused result from being discarded.
void BM_FreeFormSingle(benchmark::State& state) {
  float x = 3.14159265f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(robust::free_form(x));
    x += 0.001f;
  }
}
BENCHMARK(BM_FreeFormSingle);

void BM_SixCharForm(benchmark::State& state) {
  float x = 12.34567f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(robust::six_char_form(x));
    x += 0.001f;
  }
}
BENCHMARK(BM_SixCharForm);

// The level count of factor 1 is set before set_up_plan receives the factors; the plan coding
// itself is dropped on return.
robust::FactorSet eight_factors() {
  robust::FactorSet factors;
  factors.NF = 8;
  factors.factor[1].NLEV = 2;
  robust::PlanCoding plan;
  robust::set_up_plan(factors, plan);
  return factors;
}

void BM_AnalysisFromSnval(benchmark::State& state) {
  const robust::FactorSet factors = eight_factors();
  // Element 0 is unused; the 18 ratios sum to 180, so their mean is 10.
  const std::array<float, robust::kExperiments + 1> snval{
      0, 15, 14, 13, 10, 9, 8, 8, 7, 6, 13, 12, 11, 12, 11, 10, 8, 7, 6};
  for (auto _ : state) {
    // A fresh Anova each iteration keeps results from carrying over; the steps below share it, so
    // their order matters.
    robust::Anova anova;
    robust::compute_level_averages(factors, snval, anova);
    robust::compute_variance(factors, snval, anova);
    robust::compute_additivity_ratio(anova);
    robust::compute_contributions(factors, anova);
    robust::compute_error_terms(factors, anova);
    benchmark::DoNotOptimize(anova);
  }
}
BENCHMARK(BM_AnalysisFromSnval);

}  // namespace

BENCHMARK_MAIN();
