// Measures the web page (figures, not a test): the size of its files, plain and gzipped; the
// time from navigation to the full title on the canvas, at full speed, with the CPU slowed
// down as on a phone, and offline from the page's cache; and what the page costs in CPU while
// the title waits for a key, while the workbench waits for a click, and in a hidden tab, on
// a 1920x1080 desktop and on a phone held upright, beside a blank page and a trivial page that
// paints a 320x200 canvas 18 times a second at the size of the page's picture.
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {replay, shot, titleStable} from './screens.mjs';
import {openBrowser, serve, site} from './support.mjs';

const kLoads = 5;
// A desktop's full-HD page, and a phone held upright.
const kDesktop = {viewport: {width: 1920, height: 1080}};
const kPhone = {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true};
const kDevices = [{name: 'desktop 1920x1080', device: kDesktop}, {name: 'phone 412x915 at ratio 2.625', device: kPhone}];
const kCpuSeconds = 5;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

function sizes(root) {
  let plain = 0, gzipped = 0;
  for (const name of readdirSync(root)) {
    const data = readFileSync(join(root, name));
    const packed = gzipSync(data, {level: 9}).length;
    console.log(`  ${name.padEnd(18)} ${kib(data.length).padStart(10)}  gzip ${kib(packed).padStart(10)}`);
    plain += data.length;
    gzipped += packed;
  }
  console.log(`  ${'together'.padEnd(18)} ${kib(plain).padStart(10)}  gzip ${kib(gzipped).padStart(10)}`);
}

// Notes when the page first shows `title` (RGBA, base64, `width` pixels a row) in rows `from`
// to `to`, in milliseconds since navigation. A page that paints the mode's own pixels (an
// image as wide as the title) is compared whole; one that paints the canvas's device pixels
// by the middle of each of the title's pixels, as each area of the canvas is put (only the
// area a put names: the rest of its image may hold anything).
function noteTitle({rgba, width, from, to}) {
  const expected = Uint8Array.from(atob(rgba), (c) => c.charCodeAt(0));
  const height = expected.length / 4 / width;
  const shown = new Uint8Array(width * height);  // the title's pixels that the canvas shows as expected
  let wrong = (to - from) * width;  // of them, in rows from to to
  const same = (image, at, i) => image.data[at] === expected[i] && image.data[at + 1] === expected[i + 1] &&
                                 image.data[at + 2] === expected[i + 2];
  function modePixels(image) {
    for (let i = from * width * 4; i < to * width * 4; i += 4) if (!same(image, i, i)) return false;
    return true;
  }
  function devicePixels(canvas, image, dy, area) {
    for (let y = from; y < to; ++y) {
      const row = Math.floor(((y + 0.5) * canvas.height) / height) - dy;
      if (row < area.y || row >= area.y + area.height) continue;
      for (let x = 0; x < width; ++x) {
        const column = Math.floor(((x + 0.5) * canvas.width) / width);
        if (column < area.x || column >= area.x + area.width) continue;
        const now = same(image, (row * image.width + column) * 4, (y * width + x) * 4) ? 1 : 0;
        wrong += shown[y * width + x] - now;
        shown[y * width + x] = now;
      }
    }
    return wrong === 0;
  }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x = 0, y = 0, w = image.width, h = image.height) {
    const result = put.call(this, image, dx, dy, x, y, w, h);
    if (window.korvelTitleAt === undefined &&
        (image.width === width ? modePixels(image) :
         image.width === this.canvas.width && devicePixels(this.canvas, image, dy, {x, y, width: w, height: h})))
      window.korvelTitleAt = performance.now();
    return result;
  };
}

// Milliseconds from navigation to the title, in fresh browsers. `throttle` slows the CPU that
// many times (a phone's speed is about 4); `offline` first loads the page once, so that its
// service worker keeps the files, then loads it again without a network.
async function loadToTitle(url, title, {throttle = 1, offline = false} = {}) {
  const times = [];
  const arg = {rgba: title.rgba.toString('base64'), width: title.width, from: 8, to: 192};
  for (let i = 0; i < kLoads; ++i) {
    const browser = await openBrowser(kDesktop);
    const {page, context} = browser;
    await page.addInitScript(noteTitle, arg);
    if (offline) {
      await page.goto(url);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 10000});
      await context.setOffline(true);
    }
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: throttle});
    await page.goto(url);
    await page.waitForFunction(() => window.korvelTitleAt !== undefined, null, {timeout: 20000});
    times.push(await page.evaluate(() => window.korvelTitleAt));
    await browser.close();
  }
  const sorted = [...times].sort((a, b) => a - b);
  return `median ${sorted[kLoads >> 1].toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(', ')} ms)`;
}

// Counts the frames the page paints (the animation frames or other tasks in which it puts
// pixels on the canvas, however many bands it puts), and lets the measurement hide the page:
// headless Chromium keeps every tab visible, so document.hidden is made to answer as a
// background tab's.
function countPaintsAndHide() {
  window.korvelPaints = 0;
  let painting = false;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (!painting) {
      painting = true;
      ++window.korvelPaints;
      setTimeout(() => (painting = false));
    }
    return put.apply(this, args);
  };
  window.korvelHide = (hidden) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (hidden ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  };
}

// The CPU time of the browser's processes, in 1/100 s, by kind: the page's renderer, the GPU
// process (the compositor that draws the frames), utility processes (the audio service among
// them), and the browser itself with any other helper.
const kProcessKinds = ['renderer', 'gpu-process', 'utility', 'browser'];

function browserTicks(profile) {
  const ticks = Object.fromEntries(kProcessKinds.map((kind) => [kind, 0]));
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'latin1');
      if (!command.includes(profile)) continue;
      const kind = (command.match(/--type=([a-z-]+)/) || [])[1];
      const fields = readFileSync(`/proc/${pid}/stat`, 'latin1').split(') ')[1].split(' ');
      ticks[kind in ticks ? kind : 'browser'] += Number(fields[11]) + Number(fields[12]);  // user and system time
    } catch {}
  }
  return ticks;
}

// Over `seconds`: the CPU time of all the browser's processes as a share of one core, and by
// kind, the page's main-thread task time as Chromium counts it, and the frames
// painted a second.
async function cost(browser, cdp, seconds) {
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const paints = () => browser.page.evaluate(() => window.korvelPaints);
  const start = {ticks: browserTicks(browser.profile), task: await task(), paints: await paints(), wall: Date.now()};
  await sleep(seconds * 1000);
  const end = {ticks: browserTicks(browser.profile), task: await task(), paints: await paints(), wall: Date.now()};
  const wall = (end.wall - start.wall) / 1000;
  const kinds = Object.fromEntries(kProcessKinds.map((kind) => [kind, (end.ticks[kind] - start.ticks[kind]) / wall]));
  return {browser: Object.values(kinds).reduce((a, b) => a + b), kinds, main: (100 * (end.task - start.task)) / wall,
          frames: (end.paints - start.paints) / wall};
}

// Opens `url` in a fresh browser on `device` and lets `steps` measure the cost of what it
// shows; returns the figures by what was shown.
async function measurePage(url, steps, device) {
  const browser = await openBrowser(device);
  const figures = new Map();
  try {
    await browser.page.addInitScript(countPaintsAndHide);
    await browser.page.goto(url);
    await sleep(1000);
    const cdp = await browser.context.newCDPSession(browser.page);
    await cdp.send('Performance.enable');
    const say = async (what, seconds) => figures.set(`${what}, ${seconds} s`, await cost(browser, cdp, seconds));
    await steps(say, browser.page);
  } finally {
    await browser.close();
  }
  return figures;
}

async function waitingCosts(url, device) {
  return measurePage(url, async (say, page) => {
    await say('the title waiting for a key (its lines pulse)', kCpuSeconds);
    await page.keyboard.press('x');
    await sleep(300);
    await say('the mouse report, a still screen for 2 s', 1.5);
    await sleep(1500);
    await say('the workbench waiting for a click (its message line moves)', kCpuSeconds);
    await page.evaluate(() => window.korvelHide(true));
    await sleep(200);
    await say('the workbench in a hidden tab', kCpuSeconds);
    await page.evaluate(() => window.korvelHide(false));
    await sleep(500);
    await say('the workbench shown again', kCpuSeconds);
  }, device);
}

// The trivial page: a 320x200 canvas painted whole 18 times a second (a grey that changes each
// time), scaled by CSS to the width and height its address names, in the middle of a black page.
const kTrivialPage = `<!doctype html>
<html><head><meta charset="utf-8"><title>a trivial canvas</title></head>
<body style="margin:0;height:100vh;display:flex;align-items:center;justify-content:center;background:#000">
<canvas width="320" height="200"></canvas>
<script>
const canvas = document.querySelector('canvas');
const asked = new URLSearchParams(location.search);
canvas.style.width = asked.get('width') + 'px';
canvas.style.height = asked.get('height') + 'px';
const context = canvas.getContext('2d');
const image = context.createImageData(320, 200);
let frame = 0;
setInterval(() => {
  image.data.fill(++frame % 2 ? 64 : 96);
  context.putImageData(image, 0, 0);
}, 1000 / 18);
</script></body></html>
`;

// The size in CSS pixels of the page's picture on `device`, for the trivial page to match.
async function pictureSize(url, device) {
  const browser = await openBrowser(device);
  try {
    await browser.page.goto(url);
    await sleep(1000);
    return await browser.page.evaluate(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return {width: box.width, height: box.height};
    });
  } finally {
    await browser.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const describe = (runs, key) => {
  const of = (figure) => median(runs.map((r) => figure(r.get(key)))).toFixed(1);
  const kinds = kProcessKinds.map((kind) => `${kind} ${of((f) => f.kinds[kind])}`).join(', ');
  return `browser ${of((f) => f.browser)}% of a core (${kinds}), page main thread ${of((f) => f.main)}%, ` +
         `${of((f) => f.frames)} frames/s`;
};

// The sites measured: this build, and the reference build named on the command line, if any,
// taken in turns so that both see the same load of the machine.
const reference = process.argv[2];
const sites = [{name: 'this build', root: site}];
if (reference) sites.push({name: `the reference ${reference}`, root: reference});
const kRounds = reference ? 3 : 1;

const dir = mkdtempSync(join(tmpdir(), 'korvel-measure-'));
const servers = [];
try {
  for (const s of sites) servers.push(await serve(s.root));
  writeFileSync(join(dir, 'trivial.html'), kTrivialPage);
  const trivialServer = await serve(dir);
  servers.push(trivialServer);
  replay(dir, 'wait 1s\nshot title.png\n');
  const title = shot(dir, 'title', titleStable);
  for (const [i, s] of sites.entries()) {
    const url = servers[i].url;
    console.log(`${s.name}, files of the page:`);
    sizes(s.root);
    console.log(`load to the full title on the canvas, ${kLoads} fresh browsers each:`);
    console.log(`  from the server: ${await loadToTitle(url, title)}`);
    console.log(`  from the server, CPU 4x slower: ${await loadToTitle(url, title, {throttle: 4})}`);
    if (existsSync(join(s.root, 'sw.js')))
      console.log(`  offline from the cache, CPU 4x slower: ${await loadToTitle(url, title, {throttle: 4, offline: true})}`);
  }

  for (const {name, device} of kDevices) {
    const blank = [];
    const trivial = [];
    const runs = sites.map(() => []);
    const size = await pictureSize(servers[0].url, device);
    const trivialUrl = `${trivialServer.url}trivial.html?width=${size.width}&height=${size.height}`;
    const shownAt = `${Math.round(size.width)}x${Math.round(size.height)}`;
    const trivialKey = `a trivial page, a 320x200 canvas painted 18 times a second at ${shownAt}`;
    for (let round = 0; round < kRounds; ++round) {
      blank.push(await measurePage('about:blank', async (say) => say('a blank page, for comparison', kCpuSeconds), device));
      trivial.push(await measurePage(trivialUrl, async (say) => say(trivialKey, kCpuSeconds), device));
      for (const [i] of sites.entries()) runs[i].push(await waitingCosts(servers[i].url, device));
    }
    console.log(`CPU on a ${name}, the median of ${kRounds} fresh browsers each:`);
    for (const key of blank[0].keys()) console.log(`  ${key}: ${describe(blank, key)}`);
    for (const key of trivial[0].keys()) console.log(`  ${key}: ${describe(trivial, key)}`);
    const browserCpu = (runsOf, key) => median(runsOf.map((r) => r.get(key).browser));
    const trivialCpu = browserCpu(trivial, trivial[0].keys().next().value);
    for (const [i, s] of sites.entries()) {
      console.log(`  ${s.name}:`);
      for (const key of runs[i][0].keys()) console.log(`    ${key}: ${describe(runs[i], key)}`);
      const titleKey = runs[i][0].keys().next().value;
      console.log(`    the title against the trivial page: ${(browserCpu(runs[i], titleKey) / trivialCpu).toFixed(2)}x`);
    }
  }
} finally {
  servers.forEach((server) => server.close());
  rmSync(dir, {recursive: true, force: true});
}
