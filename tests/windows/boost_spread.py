#!/usr/bin/env python3
"""How far Boost.Math's F distribution and trigamma differ between two builds, in units of
the last place: the outputs of analysis/boost_spread from each (the Linux build and the
Windows one under Wine), compared line by line.

    boost_spread.py LINUX_OUTPUT WINDOWS_OUTPUT [DIGITS]

Prints, for each function, how many values differ and the histogram of their distance in
units of the last place, the largest relative difference, and with DIGITS (the significant
digits f_distribution.h rounds to) how many of the rounded values still differ.
"""

import collections
import struct
import sys


def as_double(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def units_apart(a, b):
    """Distance in units of the last place of two finite doubles of the same sign."""
    return abs(a - b) if (a >> 63) == (b >> 63) else None


def rounded(value, digits):
    return float("%.*e" % (digits - 1, value))


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    digits = int(argv[3]) if len(argv) > 3 else None
    with open(argv[1]) as linux, open(argv[2]) as windows:
        pairs = list(zip(linux.read().split("\n"), windows.read().split("\n")))
    counts = collections.Counter()
    histograms = collections.defaultdict(collections.Counter)
    largest = collections.defaultdict(float)
    rounded_differ = collections.Counter()
    for line_a, line_b in pairs:
        if not line_a and not line_b:
            continue
        kind, d1, d2, x, value_a = line_a.split()
        kind_b, d1_b, d2_b, x_b, value_b = line_b.split()
        if (kind, d1, d2, x) != (kind_b, d1_b, d2_b, x_b):
            print("the arguments differ: %s / %s" % (line_a, line_b))
            return 1
        counts[kind] += 1
        a, b = int(value_a, 16), int(value_b, 16)
        if a == b:
            continue
        units = units_apart(a, b)
        histograms[kind][units] += 1
        fa, fb = as_double(a), as_double(b)
        largest[kind] = max(largest[kind], abs(fa - fb) / abs(fa))
        if digits and rounded(fa, digits) != rounded(fb, digits):
            rounded_differ[kind] += 1
            print("  rounded to %d digits still differ: %s %s %s x=%r: %r / %r"
                  % (digits, kind, d1, d2, as_double(int(x, 16)), fa, fb))
    for kind in counts:
        differ = sum(histograms[kind].values())
        print("%s: %d values, %d differ (%.3g %%), largest relative difference %.3g"
              % (kind, counts[kind], differ, 100.0 * differ / counts[kind], largest[kind]))
        for units, n in sorted(histograms[kind].items()):
            print("  %s units apart: %d" % (units, n))
        if digits:
            print("  rounded to %d significant digits: %d differ" % (digits, rounded_differ[kind]))
    return 1 if sum(rounded_differ.values()) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
