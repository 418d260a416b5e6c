// Instants of recordings' first samples (SigMF `core:datetime`, RFC 3339 in
// UTC), held as whole seconds and a fraction so that two instants decades
// from 1970 still differ to the picosecond.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tuka_tool {

struct UtcInstant {
  std::int64_t unix_seconds = 0;  // whole seconds since 1970-01-01T00:00:00Z
  double fraction_s = 0.0;        // in [0, 1)
};

// "YYYY-MM-DDTHH:MM:SS[.fraction]Z"; none for any other text (offsets other
// than Z, out-of-range fields).
std::optional<UtcInstant> ParseUtcInstant(const std::string& text);

// The instant in the same form, with nine decimals.
std::string FormatUtcInstant(const UtcInstant& instant);

// later - earlier, seconds.
double SecondsBetween(const UtcInstant& earlier, const UtcInstant& later);

// instant + seconds.
UtcInstant AddSeconds(const UtcInstant& instant, double seconds);

}  // namespace tuka_tool
