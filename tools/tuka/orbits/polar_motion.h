// From the pseudo-Earth-fixed frame (the Earth's rotation about the
// celestial intermediate pole) to the Earth-fixed frame (ITRF).
#pragma once

namespace tuka_tool {

// Rotates v in place by the pole's offsets xp_rad (about the y axis) and
// yp_rad (about the x axis).
void ApplyPolarMotion(double xp_rad, double yp_rad, double (&v)[3]);

}  // namespace tuka_tool
