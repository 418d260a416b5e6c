// One satellite's mean elements as a two-line element set carries them.
#pragma once

#include <string>

#include "orbits/utc_instant.h"

namespace tuka_tool {

struct ElementSet {
  std::string name;       // from the name line; empty for a two-line record
  std::string catalogue;  // as written, columns 3-7 (alpha-5 kept)
  long catalogue_number = 0;
  char classification = 'U';
  std::string international_designator;
  UtcInstant epoch;
  double mean_motion_dot_rev_day2 = 0.0;   // first derivative of the mean motion / 2
  double mean_motion_ddot_rev_day3 = 0.0;  // second derivative / 6
  double bstar_per_earth_radius = 0.0;     // drag term B*
  int element_number = 0;
  double inclination_deg = 0.0;
  double right_ascension_deg = 0.0;  // of the ascending node
  double eccentricity = 0.0;
  double argument_of_perigee_deg = 0.0;
  double mean_anomaly_deg = 0.0;
  double mean_motion_rev_day = 0.0;
  long revolution_number = 0;
  int first_line = 0;  // line of the file where the record starts, 1-based
};

// "NAME (12345)" or "12345": how messages name the satellite.
std::string SatelliteLabel(const ElementSet& elements);

}  // namespace tuka_tool
