// A run's output folder: days.csv (per kind and day, the 10th, 50th and 90th percentiles of
// each player number), cashout.csv (when players first hold the host's smallest cash-out),
// summary.txt and the chart economy.png.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Sim.h"

namespace acre::sim {

// The nearest-rank percentile (`share` 0.1 for the 10th) of `values`, which it sorts.
double percentile(std::vector<double>& values, double share);

std::string daysCsv(const RunResult& result);
std::string cashOutCsv(const RunResult& result);
std::string summary(const RunResult& result, const Options& options);

// Draws economy.png from days.csv with the chart script; false, with the reason in `why`
// (matplotlib missing, no Python), when there is no chart.
bool drawChart(const std::filesystem::path& out, const std::string& python,
               const std::string& script, std::string* why);

// Tenths of a yuan as "12.3".
std::string yuan(double tenths);

}  // namespace acre::sim
