// What the browser test and the measurement share: a static server for the built page, and
// Debian's Chromium started headless with a fresh profile through playwright-core.
import {execFileSync} from 'node:child_process';
import {createReadStream, mkdtempSync, rmSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

export const repo = resolve(fileURLToPath(import.meta.url), '../../..');
export const site = process.env.KORVEL_SITE || join(repo, 'build/web/site');

const kTypes = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

// Serves `root` as it is on 127.0.0.1, on a port of the system's choosing, a folder by its
// index.html as static servers do.
export async function serve(root = site) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(root, path, path.endsWith('/') ? 'index.html' : '');
    let size = -1;
    try {
      if (file.startsWith(root) && statSync(file).isFile()) size = statSync(file).size;
    } catch {}
    if (size < 0) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-store',
    });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()};
}

// KORVEL_CHROMIUM names the browser; else the chromium on PATH.
export function chromiumPath() {
  if (process.env.KORVEL_CHROMIUM) return process.env.KORVEL_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  } catch {
    throw new Error('no chromium on PATH: install Debian\'s chromium or set KORVEL_CHROMIUM');
  }
}

// A headless browser on a profile of its own, deleted when it closes. Nothing in it talks
// to the network but the page's own server. `device` is Playwright's viewport and its touch
// and phone emulation (hasTouch, isMobile).
export async function openBrowser(device = {viewport: {width: 1400, height: 1100}}) {
  const profile = mkdtempSync(join(tmpdir(), 'korvel-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    ...device,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const page = context.pages()[0] || (await context.newPage());
  return {
    context,
    page,
    profile,
    close: async () => {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// The canvas as the page shows it: its size and RGBA pixels.
export async function readCanvas(page) {
  const {width, height, data} = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    // A canvas being laid out afresh (leaving full screen, say) may have no pixels for a moment.
    if (canvas.width === 0 || canvas.height === 0) return {width: canvas.width, height: canvas.height, data: ''};
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    return {width: canvas.width, height: canvas.height, data: btoa(text)};
  });
  return {width, height, rgba: Buffer.from(data, 'base64')};
}
