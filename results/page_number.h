// Numbers as the HTML page shows them: a fixed number of decimals, chosen per column so that
// its largest value shows a few significant digits.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace robust {

// `value` with `decimals` decimals ("%.*f"); a value that rounds to zero never shows a minus
// sign; a value that is not finite shows as "n/a".
std::string fixed_text(double value, int decimals);

// The decimals that show `significant` digits of the largest magnitude among the finite
// `values` (0.3485 with 4: 4 decimals; 5050 with 4: 0), from 0 to 6.
int decimals_for(std::span<const double> values, int significant);

// A p-value: four decimals, or "< 0.0001".
std::string p_text(double p);

// A single as read from a file, in the shortest decimal that reads back as the same single
// (0.248, 0.16, 12).
std::string single_text(float value);

// Singles as read, each in its shortest decimal padded with zeros to the decimals of the one
// with the most (0.16 beside 0.248: 0.160), so that a column of them lines up and every
// figure is still exactly the value read; a value that needs an exponent keeps its own form.
std::vector<std::string> singles_text(std::span<const float> values);

}  // namespace robust
