// Opens a page of `tuka report` in headless Chromium, offline, and reads its
// figures as a customer's analyst would check them:
//   node check_report.mjs --page FILE.html --fix FIX.json --pdf FILE.pdf
//        --input FILE.json [--text TEXT,TEXT...] [--pictures N]
//        [--map-text TEXT] [--screenshot FILE.png]
// - no request leaves the file and nothing is written on the console as an
//   error;
// - each position in FIX.json (what `tuka fix --json` printed for the same
//   file: candidates, or a campaign's fix) is on the page in decimal degrees,
//   and in DMS, MGRS and UTM/UPS exactly as GeoConvert writes it;
// - the 95 % and 50 % semi-axes and CEP equal FIX.json's to the page's
//   rounding, in metres under a kilometre;
// - each rejected candidate of FIX.json with its position and reason, each
//   hint with its mistake and position, the no-fix advice, each candidate's
//   crossing, and the station's calibration (a campaign's per set) with its
//   flag; the frequency plan of the input FILE.json per satellite (a
//   campaign's per set);
// - no number on the page reads as a negative zero;
// - some map on the page (its SVG) says MAP-TEXT;
// - every TEXT (satellite names, the instant, ...) is on the page, and the
//   page has N cross-ambiguity pictures;
// - the PDF's text holds the same positions and CEP.
// Chromium is the one on PATH (or $CHROMIUM).
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import {chromiumPath, offlinePage} from '../offline_page.mjs';

const options = {text: '', pictures: '0', 'map-text': ''};
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) options[argv[i].replace(/^--/, '')] = argv[i + 1];

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
}

// GeoConvert's own notation of (lat, lon): -d DMS, -m MGRS, -u UTM/UPS.
function geoConvert(flags, lat, lon) {
  return execFileSync('GeoConvert', flags, {input: `${lat} ${lon}\n`}).toString().trim();
}

// "850 m", "0.42 m" or "12.345 km" in metres, and the rounding it was shown with.
function metres(text) {
  const match = /^(-?[\d.]+) (m|km)$/.exec(text);
  if (!match) return [NaN, 0];
  const decimals = (match[1].split('.')[1] || '').length;
  const scale = match[2] === 'km' ? 1000 : 1;
  return [Number(match[1]) * scale, 0.5 * 10 ** -decimals * scale];
}

const fix = JSON.parse(fs.readFileSync(options.fix, 'utf8'));
// The positions and their errors that the page must show, by figure prefix.
const places = [];
if (fix.candidates) {
  for (const name of ['fix1', 'fix2']) {
    if (fix.candidates[name]) places.push([name, fix.candidates[name], fix.candidates[name].error]);
  }
} else {
  places.push(['fix', fix.fix, fix.error]);
}
check(places.length > 0 || fix.noFix, 'the fix record holds no position to look for');

// As the page writes a figure: fixed decimals, never "-0".
function fixed(value, decimals) {
  return value.toFixed(decimals).replace(/^-(0\.?0*)$/, '$1');
}
function decimalOf(place) {
  return `${place.lat.toFixed(6)} ${place.lon.toFixed(6)}`.replace(/-(0\.0+)\b/g, '$1');
}
// The figures the fix's checks put on the page: [figure, expected text,
// whether the figure must only contain it].
const checked = [];
for (const r of fix.rejected || []) {
  checked.push([`rejected-${r.name}-decimal`, decimalOf(r)]);
  checked.push([`rejected-${r.name}-reason`, r.reason]);
}
(fix.hints || []).forEach((h, i) => {
  checked.push([`hint${i + 1}-mistake`, h.mistake]);
  checked.push([`hint${i + 1}-decimal`, decimalOf(h.position)]);
});
for (const [name, place] of places) {
  if (place.crossing) {
    checked.push([`${name}-crossing`, `${place.crossing.angleDeg.toFixed(1)} deg apart, ` +
        `condition number ${place.crossing.conditionNumber.toFixed(2)}`]);
  }
}
const verdict = (c) => (c.flag ? `FLAGGED: ${c.flag}` : 'no link mistake explains it');
if (fix.referenceCalibration) {
  const c = fix.referenceCalibration;
  checked.push(['calibration-flag', verdict(c)]);
  checked.push(['calibration-fdoa', `${fixed(c.fdoaHz, 4)} Hz`]);
  checked.push(['calibration-tdoa', `${fixed(c.tdoaS * 1e6, 6)} us`]);
}
for (const c of fix.referenceCalibrations || []) checked.push([`calibration-${c.set}-flag`, verdict(c)]);
const input = JSON.parse(fs.readFileSync(options.input, 'utf8'));
const plans = [['', input.frequencyPlan]].concat((input.sets || []).map((s) => [s.name, s.frequencyPlan]));
for (const [set, plan] of plans) {
  for (const [satellite, t] of Object.entries(plan || {})) {
    for (const field of ['uplink', 'downlink', 'translation']) {
      if (t[field] === undefined) continue;
      checked.push([`plan-${set ? `${set}-` : ''}${satellite}-${field}`, `${t[field].toFixed(3)} Hz`]);
    }
  }
}

const flags = ['--disable-gpu'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tuka-report-check-'));
const browser = await puppeteer.launch({executablePath: chromiumPath(), args: flags,
  headless: true, defaultViewport: {width: 1200, height: 900}, userDataDir: profile});
let pageText = '';
try {
  const {page, pageUrl, outside, consoleErrors} = await offlinePage(browser, options.page);
  await page.goto(pageUrl, {waitUntil: 'load'});

  const figures = await page.evaluate(() => {
    const found = {};
    for (const cell of document.querySelectorAll('[data-figure]')) {
      found[cell.dataset.figure] = cell.textContent;
    }
    return found;
  });
  pageText = await page.evaluate(() => document.body.innerText);
  const pictures = await page.evaluate(() => [...document.querySelectorAll('figure')]
      .filter((f) => /Cross-ambiguity/.test(f.textContent) && f.querySelector('img').naturalWidth > 0)
      .length);
  const blank = await page.evaluate(() => [...document.images].filter((i) => i.naturalWidth === 0)
      .length);

  for (const [name, place, error] of places) {
    const decimal = `${place.lat.toFixed(6)} ${place.lon.toFixed(6)}`.replace(/-(0\.0+)\b/g, '$1');
    check(figures[`${name}-decimal`] === decimal,
        `${name}: decimal ${figures[`${name}-decimal`]}, expected ${decimal}`);
    for (const [notation, flag] of [['dms', ['-d', '-p', '1']], ['mgrs', ['-m']], ['utm', ['-u']]]) {
      const expected = geoConvert(flag, place.lat, place.lon);
      check(figures[`${name}-${notation}`] === expected,
          `${name}: ${notation} "${figures[`${name}-${notation}`]}", GeoConvert "${expected}"`);
    }
    if (!error) continue;
    for (const [figure, field] of [['a95', 'a95Km'], ['b95', 'b95Km'], ['a50', 'a50Km'],
      ['b50', 'b50Km'], ['cep50', 'cep50Km'], ['cep95', 'cep95Km']]) {
      const [shown, rounding] = metres(figures[`${name}-${figure}`] || '');
      check(Math.abs(shown - error[field] * 1000) <= rounding * 1.000001,
          `${name}: ${figure} "${figures[`${name}-${figure}`]}", fix --json ${error[field]} km`);
    }
  }
  for (const [figure, expected] of checked) {
    check(figures[figure] === expected, `${figure}: "${figures[figure]}", expected "${expected}"`);
  }
  if (fix.noFix) {
    check(pageText.includes(`No fix: ${fix.noFix.why}`) && pageText.includes(`Try: ${fix.noFix.try}`),
        'the page does not give the no-fix reason and advice');
  }
  if (options['map-text']) {
    const maps = await page.evaluate(() => [...document.images].map((i) => i.src));
    const said = maps.filter((src) => src.startsWith('data:image/svg+xml;base64,')).some((src) =>
      Buffer.from(src.split(',')[1], 'base64').toString().includes(options['map-text']));
    check(said, `no map on the page says "${options['map-text']}"`);
  }
  for (const number of pageText.match(/-[\d.]*\d/g) || []) {
    check(Number(number) !== 0, `the page shows a negative zero: ${number}`);
  }
  for (const text of options.text.split(',').filter(Boolean)) {
    check(pageText.includes(text), `the page does not say "${text}"`);
  }
  check(pictures === Number(options.pictures),
      `${pictures} cross-ambiguity pictures, expected ${options.pictures}`);
  check(blank === 0, `${blank} pictures do not render`);
  check(outside.length === 0, `requests left the file: ${outside.join(', ')}`);
  check(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
  if (options.screenshot) await page.screenshot({path: options.screenshot, fullPage: true});

  // The PDF says the same.
  const pdfText = execFileSync('pdftotext', ['-layout', options.pdf, '-']).toString();
  for (const [name, , error] of places) {
    for (const figure of ['decimal', 'dms', 'mgrs'].concat(error ? ['cep50', 'a95'] : [])) {
      check(pdfText.includes(figures[`${name}-${figure}`]),
          `the PDF does not hold ${name}'s ${figure} "${figures[`${name}-${figure}`]}"`);
    }
  }
} finally {
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
if (failures.length > 0) {
  for (const failure of failures) console.error(`FAIL ${failure}`);
  process.exit(1);
}
console.log(`report ${options.page}: all checks passed`);
