/*
 * Formats a satellite's label, falling back to the bare catalogue number when the name is empty.
 */
#include "orbits/element_set.h"

namespace tuka_tool {

std::string SatelliteLabel(const ElementSet& elements) {
  const std::string number = std::to_string(elements.catalogue_number);
  return elements.name.empty() ? number : elements.name + " (" + number + ")";
}

}  // namespace tuka_tool
