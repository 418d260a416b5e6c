// The text of ephemeris rows, written fast: a million rows are formatted in
// the time SGP4 takes to compute them, where printf took four times longer.
#pragma once

#include <string>

#include "io/utc_instant.h"

namespace tuka_tool {

// Appends `value` with `decimals` places, exactly as printf's "%.*f" writes
// it (std::to_chars, correctly rounded).
void AppendFixed(std::string& out, double value, int decimals);

// Appends FormatUtcInstant(t) (to the microsecond, trailing zeros of the
// fraction dropped), keeping the date of the last instant written.
class InstantWriter {
 public:
  void Append(std::string& out, const UtcInstant& t);

 private:
  double day_ = 0.0;  // Julian day of `date_`
  std::string date_;  // "YYYY-MM-DDT"
};

}  // namespace tuka_tool
