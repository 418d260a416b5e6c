// Opens one of the tool's HTML maps in headless Chromium and checks it as an
// analyst would use it, offline:
//   node check_page.mjs --page FILE.html --screenshot FILE.png
//        [--geojson FILE.geojson] [--report FILE.txt] [--expect KIND=COUNT]...
//        [--toggle LAYER] [--click NAME --figures TEXT,TEXT... [--popup-screenshot FILE.png]]
//        [--lines-near NAME=KM]
// - no request leaves the file and nothing is written on the console as an
//   error (a request the page's policy blocks is one);
// - every layer draws all of its features, and each (kind, name) of the same
//   run's GeoJSON is there as often, markers at the same place;
// - --report, what the command printed: montecarlo's count of trials with a
//   fix near the truth is the page's number of trial fixes; coverage's
//   emitters and shares recovered and ambiguous, in either window, are
//   those of the page's cells;
// - --expect: the page has COUNT features of KIND;
// - the page opens framed on the candidates, with their figures shown in a
//   panel without a click, and "Whole view" zooms out to everything;
// - --lines-near NAME=KM: some line passes within KM of the marker NAME (a
//   campaign's lines reach its fix, wherever the window choice puts it);
// - --toggle: switching LAYER off in the layer switch removes its drawing;
// - --click: clicking the marker NAME opens its popup with each TEXT
//   and its longitude and latitude (the page is then kept as
//   --popup-screenshot, with the popup open);
// - a screenshot is written and is not blank.
// Chromium is the one on PATH (or $CHROMIUM).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import {chromiumPath, offlinePage} from '../offline_page.mjs';

function parseArguments(argv) {
  const options = {expect: [], figures: []};
  for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`${name}: missing value`);
    if (name === '--expect') options.expect.push(value);
    else if (name === '--figures') options.figures = value.split(',');
    else options[name.replace(/^--/, '')] = value;
  }
  if (!options.page || !options.screenshot) throw new Error('--page and --screenshot are needed');
  return options;
}

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
}

// The (kind, name) pairs of a GeoJSON file, counted, with the position of
// each point.
function geoJsonFeatures(file) {
  const collection = JSON.parse(fs.readFileSync(file, 'utf8'));
  return collection.features.map((f) => ({
    kind: f.properties.kind,
    name: f.properties.name,
    point: f.geometry.type === 'Point' ? acrossThePole(f.geometry.coordinates) : null,
  }));
}

// A latitude past a pole names the point across it: (lon, 90 + d) is
// (lon + 180, 90 - d).
function acrossThePole([lon, lat]) {
  if (lat > 90) return [lon + 180, 180 - lat];
  if (lat < -90) return [lon + 180, -180 - lat];
  return [lon, lat];
}

function wrapped(lon) {
  const w = ((lon + 180) % 360 + 360) % 360 - 180;
  return w === -180 ? 180 : w;
}

// The page against the table its command printed.
function checkReport(text, layers) {
  const trials = text.match(/without a fix near truth: (\d+) of (\d+)/);
  const all = text.match(/^ *all +(\d+) +([\d.]+) % +([\d.]+) % +([\d.]+) % +([\d.]+) %/m);
  check(trials || all, 'the report holds neither trials nor coverage');
  if (trials) {
    const near = Number(trials[2]) - Number(trials[1]);
    const have = Object.values(layers).flatMap((l) => l.features)
      .filter((f) => f.kind === 'trialFix').length;
    check(have === near, `${have} trial fixes on the page, ${near} near the truth in the report`);
  }
  if (all) {
    const emitters = Number(all[1]);
    const windows = {'coverage, specified window': [all[2], all[3]],
      'coverage, auto window': [all[4], all[5]]};
    for (const [name, [recovered, ambiguous]] of Object.entries(windows)) {
      const cells = {recovered: 0, ambiguous: 0, notRecovered: 0};
      for (const f of (layers[name] || {features: []}).features) cells[f.outcome] += f.cells;
      const total = cells.recovered + cells.ambiguous + cells.notRecovered;
      check(total === emitters, `${name}: ${total} cells, ${emitters} emitters in the report`);
      // The report's recovered share counts the ambiguous emitters too.
      const share = (n) => (100 * n / total).toFixed(1);
      check(share(cells.recovered + cells.ambiguous) === recovered &&
        share(cells.ambiguous) === ambiguous,
      `${name}: ${share(cells.recovered + cells.ambiguous)} % recovered and ` +
        `${share(cells.ambiguous)} % ambiguous, the report ${recovered} % and ${ambiguous} %`);
    }
  }
}

const options = parseArguments(process.argv.slice(2));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tuka-webmap-'));
const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  '--host-resolver-rules=MAP * ~NOTFOUND', '--window-size=1280,860'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

const browser = await puppeteer.launch({executablePath: chromiumPath(), args: flags,
  headless: true, defaultViewport: {width: 1280, height: 860}, userDataDir: profile});
try {
  const {page, pageUrl, outside, consoleErrors} = await offlinePage(browser, options.page);

  await page.goto(pageUrl, {waitUntil: 'load'});
  await page.waitForFunction(() => window.tukaMap !== undefined, {timeout: 10000});

  // What each layer holds, and whether each of its features is drawn.
  const layers = await page.evaluate(() => {
    const result = {};
    for (const [name, layer] of Object.entries(window.tukaMap.layers)) {
      const features = [];
      layer.eachLayer((item) => {
        const element = item.getElement ? item.getElement() : null;
        const point = item.getLatLng ? item.getLatLng() : null;
        features.push({kind: item.feature.properties.kind, name: item.feature.properties.name,
          cells: item.feature.properties.cells, outcome: item.feature.properties.outcome,
          drawn: Boolean(element && element.isConnected),
          point: point ? [point.lng, point.lat] : null});
      });
      result[name] = {visible: window.tukaMap.map.hasLayer(layer), features};
    }
    return result;
  });
  const all = Object.values(layers).flatMap((layer) => layer.features);
  for (const [name, layer] of Object.entries(layers)) {
    check(layer.features.length > 0, `layer "${name}" is empty`);
    if (layer.visible) {
      const undrawn = layer.features.filter((f) => !f.drawn).length;
      check(undrawn === 0, `layer "${name}": ${undrawn} of ${layer.features.length} not drawn`);
    }
  }

  if (options.geojson) {
    const expected = geoJsonFeatures(options.geojson);
    const key = (f) => `${f.kind} "${f.name}"`;
    const count = (list) => list.reduce((m, f) => m.set(key(f), (m.get(key(f)) || 0) + 1),
      new Map());
    const want = count(expected);
    const have = count(all);
    for (const [k, n] of want) {
      check(have.get(k) === n, `${k}: ${have.get(k) || 0} on the page, ${n} in the GeoJSON`);
    }
    for (const f of expected.filter((e) => e.point)) {
      const match = all.find((a) => a.kind === f.kind && a.name === f.name && a.point &&
        Math.abs(wrapped(a.point[0] - f.point[0])) < 1e-6 &&
        Math.abs(a.point[1] - f.point[1]) < 1e-6);
      check(match, `${key(f)} is not at ${f.point} on the page`);
    }
  }
  if (options.report) checkReport(fs.readFileSync(options.report, 'utf8'), layers);
  for (const expectation of options.expect) {
    const [kind, n] = expectation.split('=');
    const have = all.filter((f) => f.kind === kind).length;
    check(have === Number(n), `${have} features of kind ${kind} on the page, expected ${n}`);
  }

  // The first view: on the candidates, their figures in view; the whole
  // view a click away.
  const opening = await page.evaluate(() => {
    const map = window.tukaMap.map;
    const candidates = [];
    for (const layer of Object.values(window.tukaMap.layers)) {
      layer.eachLayer((item) => {
        if (item.feature.properties.kind === 'candidate') candidates.push(item.getLatLng());
      });
    }
    const panel = document.querySelector('.tuka-figures');
    return {zoom: map.getZoom(), count: candidates.length,
      framed: candidates.every((c) => map.getBounds().contains(c)),
      figures: panel ? panel.textContent : '',
      lats: candidates.map((c) => c.lat.toFixed(6))};
  });
  if (opening.count > 0) {
    check(opening.framed, 'the page does not open framed on the candidates');
    for (const lat of opening.lats) {
      check(opening.figures.includes(lat), `the figures panel lacks latitude ${lat}`);
    }
    const whole = await page.$('.tuka-whole-view');
    check(whole, 'no "Whole view" button');
    if (whole) {
      await whole.click();
      const zoom = await page.evaluate(() => window.tukaMap.map.getZoom());
      check(zoom < opening.zoom, `"Whole view" does not zoom out (${opening.zoom} to ${zoom})`);
    }
  }
  if (options['lines-near']) {
    const [name, km] = options['lines-near'].split('=');
    const nearest = await page.evaluate((marker) => {
      const map = window.tukaMap.map;
      let target = null;
      const vertices = [];
      for (const layer of Object.values(window.tukaMap.layers)) {
        layer.eachLayer((item) => {
          const p = item.feature.properties;
          if (p.name === marker && item.getLatLng) target = item.getLatLng();
          if (p.kind !== 'line') return;
          // A branch of one point is drawn as a dot.
          vertices.push(...(item.getLatLngs ? item.getLatLngs().flat(3) : [item.getLatLng()]));
        });
      }
      if (!target) return null;
      return Math.min(...vertices.map((v) => map.distance(v, target))) / 1000;
    }, name);
    check(nearest !== null && nearest <= Number(km),
        `no line within ${km} km of ${name} (nearest ${nearest} km)`);
  }

  // The screenshot first, with every layer as the page opens.
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.screenshot({path: options.screenshot});
  const screenshot = fs.readFileSync(options.screenshot).toString('base64');
  const colours = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4 * 7) {
      const c = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      counts.set(c, (counts.get(c) || 0) + 1);
    }
    const largest = Math.max(...counts.values());
    return {distinct: counts.size, largestShare: largest / (pixels.length / 28)};
  }, screenshot);
  check(colours.distinct >= 16 && colours.largestShare < 0.9,
    `the screenshot looks blank: ${colours.distinct} colours, ` +
    `the commonest covers ${(100 * colours.largestShare).toFixed(1)} %`);

  if (options.click) {
    const target = await page.evaluate((name) => {
      for (const layer of Object.values(window.tukaMap.layers)) {
        let found = null;
        layer.eachLayer((item) => {
          if (item.feature.properties.name === name && item.getLatLng) found = item;
        });
        if (found) {
          const map = window.tukaMap.map;
          const box = map.getContainer().getBoundingClientRect();
          let p = map.latLngToContainerPoint(found.getLatLng());
          const under = document.elementFromPoint(box.left + p.x, box.top + p.y);
          if (!under || under.closest('.leaflet-control')) {
            // Brought to the middle of the map, clear of the controls.
            map.panTo(found.getLatLng(), {animate: false});
            p = map.latLngToContainerPoint(found.getLatLng());
          }
          return {x: box.left + p.x, y: box.top + p.y, lon: found.getLatLng().lng,
            lat: found.getLatLng().lat};
        }
      }
      return null;
    }, options.click);
    check(target, `no marker "${options.click}" to click`);
    if (target) {
      // The cursor's coordinates follow the mouse, to a pixel or two.
      await page.mouse.move(target.x, target.y);
      const shown = await page.$eval('.tuka-cursor', (e) => e.textContent);
      const degreesPerPixel = await page.evaluate(() => {
        const m = window.tukaMap.map;
        return Math.abs(m.containerPointToLatLng([0, 0]).lng - m.containerPointToLatLng([1, 0]).lng);
      });
      const [lat, lon] = (shown.match(/-?[0-9.]+/g) || []).map(Number);
      check(Math.abs(lat - target.lat) < 3 * degreesPerPixel &&
        Math.abs(wrapped(lon - target.lon)) < 3 * degreesPerPixel,
      `the cursor's coordinates "${shown}" are not those of ${options.click}`);
      await page.mouse.click(target.x, target.y);
      const popup = await page.waitForSelector('.leaflet-popup-content', {timeout: 3000})
        .then((element) => element.evaluate((e) => e.textContent)).catch(() => '');
      check(popup.includes(options.click), `the popup does not name ${options.click}: "${popup}"`);
      const figures = [...options.figures, `${wrapped(target.lon).toFixed(6)}\u00b0`,
        `${target.lat.toFixed(6)}\u00b0`];
      for (const text of figures) {
        check(popup.includes(text), `the popup of ${options.click} lacks "${text}": "${popup}"`);
      }
      if (options['popup-screenshot']) {
        await new Promise((resolve) => setTimeout(resolve, 500));  // the popup fades in
        await page.screenshot({path: options['popup-screenshot']});
      }
    }
  }

  // The zoom-to-fix button frames every feature of the fix, closer than the
  // first view when that showed more.
  const zoom = await page.evaluate(() => {
    const button = document.querySelector('.tuka-zoom-to-fix');
    if (!button) return null;
    const map = window.tukaMap.map;
    map.setView([0, map.getCenter().lng], 1, {animate: false});
    button.click();
    const bounds = map.getBounds();
    let outside = 0;
    let focus = 0;
    for (const layer of Object.values(window.tukaMap.layers)) {
      layer.eachLayer((item) => {
        if (!item.feature.properties.focus) return;
        focus += 1;
        const inside = item.getBounds ? bounds.contains(item.getBounds()) :
          bounds.contains(item.getLatLng());
        if (!inside) outside += 1;
      });
    }
    return {zoom: map.getZoom(), focus, outside};
  });
  if (zoom) {
    check(zoom.focus > 0 && zoom.outside === 0 && zoom.zoom > 1,
      `zoom to fix: ${JSON.stringify(zoom)}`);
  }

  if (options.toggle) {
    const label = await page.$$eval('.leaflet-control-layers-overlays label', (labels, name) => {
      const index = labels.findIndex((l) => l.textContent.trim() === name);
      if (index >= 0) labels[index].querySelector('input').click();
      return index;
    }, options.toggle);
    check(label >= 0, `no layer "${options.toggle}" in the layer switch`);
    const after = await page.evaluate((name) => {
      const layer = window.tukaMap.layers[name];
      if (!layer) return null;
      let drawn = 0;
      layer.eachLayer((item) => {
        const element = item.getElement ? item.getElement() : null;
        if (element && element.isConnected) drawn += 1;
      });
      return {visible: window.tukaMap.map.hasLayer(layer), drawn};
    }, options.toggle);
    check(after && !after.visible && after.drawn === 0,
      `switching "${options.toggle}" off leaves it drawn: ${JSON.stringify(after)}`);
  }

  check(outside.length === 0, `requests left the file: ${outside.join(', ')}`);
  check(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
} finally {
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}

if (failures.length) {
  for (const failure of failures) console.error(`FAIL ${failure}`);
  process.exit(1);
}
console.log(`page ${options.page}: all checks passed`);
