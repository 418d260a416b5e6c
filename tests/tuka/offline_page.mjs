// What the browser tests of the tool's pages share: the Chromium to drive,
// and a page opened from its file with every request to elsewhere refused
// and recorded, and every console error kept.
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

// $CHROMIUM, or chromium (chromium-browser) on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error('chromium not found on PATH');
}

// A new page of `browser` watching `file`: `outside` collects the requests
// that would leave it (aborted), `consoleErrors` what the page reports as
// an error. The page is not loaded yet: call page.goto(pageUrl).
export async function offlinePage(browser, file) {
  const page = await browser.newPage();
  const pageUrl = pathToFileURL(path.resolve(file)).href;
  const outside = [];
  const consoleErrors = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    // The page itself, and data: URLs, which name no place to fetch from.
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
  return {page, pageUrl, outside, consoleErrors};
}
