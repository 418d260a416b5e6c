// The oracle's output (sgp4_oracle.py): one row per propagation.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tuka_tool_test {

// Parses comma-separated propagation results into rows in file order, for tests to compare
// against.
struct OracleRow {
  size_t record = 0;
  double minutes = 0;
  int error = 0;
  double r_km[3] = {0, 0, 0};
  double v_km_s[3] = {0, 0, 0};
};

// A file that cannot be opened yields an empty vector, not an error.
inline std::vector<OracleRow> ReadOracleRows(const std::string& path) {
  std::vector<OracleRow> rows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    OracleRow row;
    char comma = 0;
    fields >> row.record >> comma >> row.minutes >> comma >> row.error;
    for (double& x : row.r_km) fields >> comma >> x;
    for (double& x : row.v_km_s) fields >> comma >> x;
    // A failed extraction makes all later ones fail, so this one check drops short or malformed
    // lines.
    if (fields) rows.push_back(row);
  }
  return rows;
}

}  // namespace tuka_tool_test
