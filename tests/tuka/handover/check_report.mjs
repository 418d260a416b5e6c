// Opens a page of `tuka report` in headless Chromium, offline, and reads its
// figures as a customer's analyst would check them:
//   node check_report.mjs --page FILE.html --fix FIX.json --pdf FILE.pdf
//        [--text TEXT,TEXT...] [--pictures N] [--screenshot FILE.png]
// - no request leaves the file and nothing is written on the console as an
//   error;
// - each position in FIX.json (what `tuka fix --json` printed for the same
//   file: candidates, or a campaign's fix) is on the page in decimal degrees,
//   and in DMS, MGRS and UTM/UPS exactly as GeoConvert writes it;
// - the 95 % and 50 % semi-axes and CEP equal FIX.json's to the page's
//   rounding, in metres under a kilometre;
// - no number on the page reads as a negative zero;
// - every TEXT (satellite names, the instant, ...) is on the page, and the
//   page has N cross-ambiguity pictures;
// - the PDF's text holds the same positions and CEP.
// Chromium is the one on PATH (or $CHROMIUM).
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

const options = {text: '', pictures: '0'};
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) options[argv[i].replace(/^--/, '')] = argv[i + 1];

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
      .toString().trim();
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
check(places.length > 0, 'the fix record holds no position to look for');

const flags = ['--disable-gpu'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tuka-report-check-'));
const browser = await puppeteer.launch({executablePath: chromiumPath(), args: flags,
  headless: true, defaultViewport: {width: 1200, height: 900}, userDataDir: profile});
let pageText = '';
try {
  const page = await browser.newPage();
  const pageUrl = pathToFileURL(path.resolve(options.page)).href;
  const outside = [];
  const consoleErrors = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url() === pageUrl || request.url().startsWith('data:')) {
      request.continue();
    } else {
      outside.push(request.url().slice(0, 120));
      request.abort();
    }
  });
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(String(error)));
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
