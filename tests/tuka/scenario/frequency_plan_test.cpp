// The frequency plan of a scenario: read, written back, and a downlink
// where an uplink belongs, or a translation that does not fit, warned of.
#include "scenario/frequency_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "scenario/parse_scenario.h"
#include "scenario/scenario_json.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

// The antimeridian pair on a Ku uplink of 14.25 GHz, with `plan` as the
// file's "frequencyPlan".
std::string PairWithPlan(double freqTarget, const std::string& plan) {
  Scenario s = AcrossTheAntimeridian();
  Two(s).freqTarget = freqTarget;
  // The station's carrier stays 5 MHz above the emitter's, so a case that moves one moves both:
  // 11.45 GHz gives 11.455 GHz.
  Two(s).freqRef = freqTarget + 5e6;
  std::string text = ScenarioJson(s);
  // The last '}' closes the root object, so the plan becomes its final member. The leading comma
  // needs a member before it, which the written scenario has.
  text.insert(text.rfind('}'), ", \"frequencyPlan\": " + plan);
  return text;
}

std::string Warnings(const Scenario& s) {
  std::string all;
  // Each warning ends in a newline, so an empty result means no warning of any kind, not only none
  // about the plan.
  for (const std::string& w : s.warnings) all += w + "\n";
  return all;
}

TEST(FrequencyPlan, WarnsOfADownlinkWhereAnUplinkBelongs) {
  struct Case {
    const char* what;
    double freqTarget;
    const char* plan;
    const char* warning;  // "" for none
  };
  // 14.25 - 2.8 = 11.45 GHz fits, while 14.25 - 2.3 = 11.95 GHz misses the downlink by +500 MHz.
  // The sat2 case has its downlink 50 MHz from the carrier and must still warn, so the match is
  // not by equality.
  const Case cases[] = {
      {"uplink carriers and a plan that fits", 14.25e9,
       R"({"sat1": {"uplink": 14.25e9, "downlink": 11.45e9, "translation": 2.8e9}})", ""},
      {"the downlink read off a spectrum analyser", 11.45e9,
       R"({"sat1": {"uplink": 14.25e9, "downlink": 11.45e9}})",
       "freqTarget 11.450000 GHz lies at the downlink that frequencyPlan.sat1 gives (11.450000 "
       "GHz), not at its uplink (14.250000 GHz)"},
      {"only the downlink given", 11.45e9, R"({"sat2": {"downlink": 11.5e9}})",
       "freqTarget 11.450000 GHz lies at the downlink that frequencyPlan.sat2 gives"},
      {"downlink and translation: the uplink follows", 11.45e9,
       R"({"sat1": {"downlink": 11.45e9, "translation": 2.8e9}})", "not at its uplink (14.250000"},
      {"a translation that does not fit", 14.25e9,
       R"({"sat1": {"uplink": 14.25e9, "downlink": 11.45e9, "translation": 2.3e9}})",
       "frequencyPlan.sat1: uplink - translation = 11.950000 GHz, not the downlink 11.450000 GHz "
       "(+500.000 MHz)"},
      {"a bent pipe: the same carrier up and down", 14.25e9,
       R"({"sat1": {"uplink": 14.25e9, "downlink": 14.25e9}})", ""},
  };
  for (const Case& c : cases) {
    const Scenario s =
        ParseScenario(PairWithPlan(c.freqTarget, c.plan), "plan.json", ScenarioUse::Simulation);
    const std::string warnings = Warnings(s);
    // An empty fragment is found in any string, so the cases without a warning need the equality
    // check.
    if (std::string(c.warning).empty()) {
      EXPECT_EQ(warnings, "") << c.what;
    } else {
      EXPECT_NE(warnings.find(c.warning), std::string::npos) << c.what << ":\n" << warnings;
    }
  }
}

TEST(FrequencyPlan, IsWrittenBackAsGiven) {
  const std::string text =
      PairWithPlan(14.25e9, R"({"sat2": {"uplink": 14.25e9, "downlink": 11.45e9}})");
  const Scenario s = ParseScenario(text, "plan.json", ScenarioUse::Simulation);
  const Scenario again = ParseScenario(ScenarioJson(s), "again.json", ScenarioUse::Simulation);
  // Stops the test here if sat2 is gone, since at() below would throw.
  ASSERT_EQ(again.frequencyPlan.count("sat2"), 1u);
  EXPECT_EQ(*again.frequencyPlan.at("sat2").downlink_hz, 11.45e9);
  // The translation stays unset although uplink - downlink would give 2.8 GHz: a derived value is
  // not written as if given.
  EXPECT_FALSE(again.frequencyPlan.at("sat2").translation_hz);
  EXPECT_EQ(again.frequencyPlan.count("sat1"), 0u);
}

}  // namespace
}  // namespace tuka_tool
