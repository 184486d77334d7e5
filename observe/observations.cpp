#include "observe/observations.h"

namespace robust {

void write_observation_header(const Response&, ReportFiles&) {}
void read_count_and_ideal(SnType, ItemReader&, Response&, Observations&, Console&) {}
void announce_experiment(int, Console&) {}
void acquire_experiment(int, const Response&, ItemReader&, Observations&, Console&, ReportFiles&) {}
void write_extremes(const Observations&, Console&, ReportFiles&) {}
void close_observation_table(ReportFiles&) {}

}  // namespace robust
