// The peer of `tuka ephemeris` in the ephemeris benchmark: satellite.js on
// Node, the same element set, instants and CSV rows (Earth-fixed position and
// velocity, sub-satellite point), written to standard output in pieces.
// usage: node satellite_js_ephemeris.cjs LINE1 LINE2 START_ISO STEP_S COUNT
"use strict";
const satellite = require("satellite.js");

const [line1, line2, start, stepText, countText] = process.argv.slice(2);
const satrec = satellite.twoline2satrec(line1, line2);
const t0 = Date.parse(start);
const step = Number(stepText) * 1000;
const count = Number(countText);
const w = 7.292115146706979e-5; // rad/s, the Earth's rate, as the tool takes it
const fs = require("fs");
let out = "time,x,y,z,vx,vy,vz,lon,lat,height\n";
for (let k = 0; k < count; ++k) {
  const date = new Date(t0 + k * step);
  const pv = satellite.propagate(satrec, date);
  if (!pv || !pv.position) throw new Error("propagation failed at " + date.toISOString());
  const gmst = satellite.gstime(date);
  const r = satellite.eciToEcf(pv.position, gmst);
  const c = Math.cos(gmst), s = Math.sin(gmst), v = pv.velocity;
  // The velocity is not converted by the library: rotate it and take away
  // the Earth's rotation of the position, as the tool does.
  const vx = c * v.x + s * v.y + w * r.y;
  const vy = -s * v.x + c * v.y - w * r.x;
  const geo = satellite.eciToGeodetic(pv.position, gmst);
  out += date.toISOString() + "," + (r.x * 1000).toFixed(3) + "," + (r.y * 1000).toFixed(3) +
      "," + (r.z * 1000).toFixed(3) + "," + (vx * 1000).toFixed(6) + "," + (vy * 1000).toFixed(6) +
      "," + (v.z * 1000).toFixed(6) + "," + satellite.degreesLong(geo.longitude).toFixed(9) + "," +
      satellite.degreesLat(geo.latitude).toFixed(9) + "," + (geo.height * 1000).toFixed(3) + "\n";
  if (out.length > (1 << 20)) {
    fs.writeSync(1, out);
    out = "";
  }
}
fs.writeSync(1, out);
