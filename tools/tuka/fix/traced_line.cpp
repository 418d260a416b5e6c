/*
 * Fills in the fixed description of a line, the set-up's type choosing the overload and its values
 * going unread.
 */
#include "fix/traced_line.h"

#include "line_scan_settings.h"

namespace tuka_tool {

TracedLine DescribedLine(const TwoSatelliteMeasurements&, int index) {
  TracedLine line;
  line.label = index == 0 ? "time difference" : "frequency difference";
  line.exportName = index == 0 ? "TwoStar_SCX" : "TwoStar_PCX";
  line.latitudeStep =
      index == 0 ? tuka::TIME_DIFFERENCE_SCAN.latStep : tuka::FREQUENCY_DIFFERENCE_SCAN.latStep;
  return line;
}

// Both lines share one export and step, so the label alone tells them apart.
TracedLine DescribedLine(const OneSatelliteMeasurements&, int index) {
  TracedLine line;
  line.label = index == 0 ? "frequency difference, epochs 0-1" : "frequency difference, epochs 0-2";
  line.exportName = "SingleStar_PCX";
  line.latitudeStep = tuka::FREQUENCY_DIFFERENCE_SCAN.latStep;
  return line;
}

}  // namespace tuka_tool
