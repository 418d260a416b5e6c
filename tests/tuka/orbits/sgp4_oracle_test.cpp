// SGP4/SDP4 against an independent implementation (Debian's python3-sgp4)
// on the published verification set and on geostationary element sets over
// ten days: TEME position within 1 mm, velocity within 1e-6 m/s, and the
// same failures at the same times.
#include <gtest/gtest.h>

#include <cmath>

#include "io/read_text_file.h"
#include "oracle_rows.h"
#include "orbits/sgp4.h"
#include "orbits/tle_fields.h"
#include "orbits/tle_file.h"

namespace tuka_tool {
namespace {

// The verification set's faulty records were copied from others with a new
// catalogue number and so carry wrong checksums: they are put right here
// (the parser's refusal of a wrong checksum is tested on its own).
std::string WithChecksumsRepaired(const std::string& text) {
  std::string out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() >= 69 && (line[0] == '1' || line[0] == '2') && line[1] == ' ')
      line[68] = static_cast<char>('0' + TleChecksum(line));
    out += line + "\n";
  }
  return out;
}

void ExpectMatchesOracle(const std::string& tle_path, const std::string& oracle_path,
                         bool repair_checksums) {
  std::string text = ReadTextFile(tle_path);
  if (repair_checksums) text = WithChecksumsRepaired(text);
  const std::vector<ElementSet> sets = ParseElementSets(text, tle_path);
  const std::vector<tuka_tool_test::OracleRow> rows = tuka_tool_test::ReadOracleRows(oracle_path);
  ASSERT_FALSE(rows.empty()) << oracle_path;
  double worst_r_m = 0, worst_v_m_s = 0;
  std::vector<Sgp4Init> inits;
  for (const ElementSet& set : sets) inits.push_back(InitSgp4(set));
  // A resonance cache carried along each set's times changes nothing.
  std::vector<ResonanceCache> caches(sets.size());
  for (const tuka_tool_test::OracleRow& row : rows) {
    ASSERT_LT(row.record, sets.size());
    const ElementSet& set = sets[row.record];
    const Sgp4Init& init = inits[row.record];
    const TemeState state = init.status == Sgp4Status::kOk
                                ? PropagateSgp4(init.model, row.minutes)
                                : TemeState{init.status, {0, 0, 0}, {0, 0, 0}};
    SCOPED_TRACE(SatelliteLabel(set) + " at " + std::to_string(row.minutes) + " min");
    ASSERT_EQ(static_cast<int>(state.status), row.error);
    if (init.status == Sgp4Status::kOk) {
      const TemeState cached = PropagateSgp4(init.model, row.minutes, &caches[row.record]);
      for (int k = 0; k < 3; ++k) ASSERT_EQ(cached.r_km[k], state.r_km[k]);
    }
    for (int k = 0; k < 3; ++k) {
      worst_r_m = std::max(worst_r_m, std::fabs(state.r_km[k] - row.r_km[k]) * 1e3);
      worst_v_m_s = std::max(worst_v_m_s, std::fabs(state.v_km_s[k] - row.v_km_s[k]) * 1e3);
      EXPECT_NEAR(state.r_km[k], row.r_km[k], 1e-6);
      EXPECT_NEAR(state.v_km_s[k], row.v_km_s[k], 1e-9);
    }
  }
  std::printf("%zu states; largest difference %.3g m, %.3g m/s\n", rows.size(), worst_r_m,
              worst_v_m_s);
}

TEST(Sgp4Oracle, VerificationSetAtItsListedTimes) {
  ExpectMatchesOracle(TUKA_SGP4_VERIFICATION_TLE, TUKA_ORACLE_DIR "/verification.csv", true);
}

TEST(Sgp4Oracle, GeostationarySetsOverTenDays) {
  ExpectMatchesOracle(TUKA_GEOSTATIONARY_TLE, TUKA_ORACLE_DIR "/geostationary.csv", false);
}

}  // namespace
}  // namespace tuka_tool
