// KORVEL's web page in headless Chromium: a key on the title, four colours clicked on the
// workbench with the browser's own pointer events, and the canvas read back must show what
// korvel-replay shows for the same clicks; then Q, Q and the page's end line.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';

import {readIndexedPng} from './indexed_png.mjs';
import {openBrowser, readCanvas, repo, serve} from './support.mjs';

const replayProgram = process.env.KORVEL_REPLAY || join(repo, 'build/default/host/korvel-replay');

// Yellow, Violet, Red, Gold: 4.7 K at 5%. The cursor is held at x 85; a cursor row picks the
// middle of an entry's swatch of the colour list (entry k over pixel rows 52 + 16k to 67 + 16k,
// the pick point two rows above the cursor).
const kEntries = {Red: 3, Yellow: 5, Violet: 8, Gold: 11};
const kPicks = ['Yellow', 'Violet', 'Red', 'Gold'];
const cursorRowOf = (entry) => Math.min(61 + 16 * entry, 267);
const kCursorX = 85;

// What changes with wall-clock timing is left out of the comparison. On the title: its two
// pulsing lines (text rows 1 and 25 of the 8x8 font). On the workbench: the moving message
// line (text row 59: pixel rows 464 to 471) and the strip that the cursor arrow (11 x 17
// pixels, drawn over the frame) can cover while it is held on the swatches.
function titleStable(x, y) {
  return y >= 8 && y < 192;
}

function workbenchStable(x, y) {
  if (y >= 464 && y <= 471) return false;
  return !(x >= kCursorX && x < kCursorX + 11 && y >= 75 && y < 267 + 17);
}

function differences(canvas, shot) {
  if (canvas.width !== shot.width || canvas.height !== shot.height)
    return {count: Infinity, first: `size ${canvas.width}x${canvas.height}, expected ${shot.width}x${shot.height}`};
  let count = 0, first = '';
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) {
      if (!shot.isStable(x, y)) continue;
      const i = (y * shot.width + x) * 4;
      if (canvas.rgba.compare(shot.rgba, i, i + 3, i, i + 3) === 0) continue;
      if (count++ === 0) first = `(${x}, ${y}) is ${[...canvas.rgba.subarray(i, i + 3)]}, expected ${[...shot.rgba.subarray(i, i + 3)]}`;
    }
  return {count, first};
}

// The replay's screens for the same input: the title, the workbench, then after each click.
function replayShots(dir) {
  let script = 'wait 1s\nshot title.png\nkey x\nwait 2.5s\nshot workbench.png\n';
  kPicks.forEach((name, k) => {
    script += `mouse ${kCursorX} ${cursorRowOf(kEntries[name])}\nclick left\nwait 300ms\nshot pick${k + 1}.png\n`;
  });
  script += 'key q\nwait 2s\nkey q\nwait 2s\n';
  writeFileSync(join(dir, 'clicks.replay'), script);
  const log = execFileSync(replayProgram, ['clicks.replay'], {cwd: dir, encoding: 'utf8'});
  assert.match(log, /ended 0\s*$/, 'the replay runs to the program end');
  const shot = (name, isStable) => ({name, isStable, ...readIndexedPng(join(dir, `${name}.png`))});
  return {title: shot('title', titleStable), workbench: shot('workbench', workbenchStable),
          picks: kPicks.map((_, k) => shot(`pick${k + 1}`, workbenchStable))};
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Waits until the canvas shows `shot` in its stable parts; the program runs on wall-clock time.
async function waitForScreen(page, shot, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = differences(await readCanvas(page), shot);
    if (last.count === 0) return;
    await sleep(100);
  }
  await page.screenshot({path: join(repo, `build/web/failed-${shot.name}.png`)});
  assert.fail(`the canvas never showed the replay's ${shot.name} screen: ${last.count} pixels differ, first ${last.first}`);
}

// Where a pixel of the mode lies on the page, in its middle.
async function pagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
  return {x: box.x + ((x + 0.5) * box.width) / size[0], y: box.y + ((y + 0.5) * box.height) / size[1]};
}

function pixelAt(canvas, x, y) {
  const i = (y * canvas.width + x) * 4;
  return [...canvas.rgba.subarray(i, i + 3)];
}

test('the web page runs KORVEL as korvel-replay does', async (t) => {
  const dir = mkdtempSync(join(tmpdir(), 'korvel-web-'));
  const server = await serve();
  const browser = await openBrowser();
  const {page} = browser;
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && problems.push(`console error: ${m.text()}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  t.after(async () => {
    await browser.close();
    server.close();
    rmSync(dir, {recursive: true, force: true});
  });
  const shots = replayShots(dir);

  await t.test('the title shows on a 4:3 canvas scaled by a whole number', async () => {
    await page.goto(server.url);
    assert.equal(await page.title(), 'KORVEL v1.5');
    await page.waitForFunction(() => document.getElementById('screen').width === 320);
    const style = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const s = getComputedStyle(canvas);
      return {width: s.width, height: s.height, rendering: s.imageRendering, cursor: s.cursor,
              focused: document.activeElement === canvas};
    });
    // The page is 1400 x 1100: twice 640 x 480 is the largest that fits.
    assert.deepEqual(style, {width: '1280px', height: '960px', rendering: 'pixelated', cursor: 'none', focused: true});
    await waitForScreen(page, shots.title);
  });

  await t.test('a key leads to the workbench', async () => {
    await page.keyboard.press('x');
    await waitForScreen(page, shots.workbench);
  });

  await t.test('four clicks read the resistor', async () => {
    for (const [k, name] of kPicks.entries()) {
      const y = cursorRowOf(kEntries[name]);
      const point = await pagePoint(page, 300, y);  // the driver holds the cursor at x 85
      await page.mouse.move(point.x, point.y);
      await page.mouse.down();
      await page.mouse.up();
      await waitForScreen(page, shots.picks[k]);
      const canvas = await readCanvas(page);
      assert.deepEqual([pixelAt(canvas, kCursorX, y), pixelAt(canvas, kCursorX + 1, y + 2)], [[0, 0, 0], [255, 255, 255]],
                       `the cursor arrow is drawn at (${kCursorX}, ${y})`);
    }
  });

  await t.test('the context menu stays closed on the canvas', async () => {
    const prevented = await page.evaluate(() => {
      const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      return !document.getElementById('screen').dispatchEvent(e);
    });
    assert.ok(prevented);
  });

  await t.test('Q, Q end the program and the page offers to start again', async () => {
    await page.keyboard.press('q');
    await page.waitForFunction(() => document.getElementById('screen').height === 480, null, {timeout: 5000});
    await sleep(500);
    await page.keyboard.press('q');
    await page.locator('#end').waitFor({state: 'visible', timeout: 10000});
    assert.equal(await page.locator('#end-line').textContent(), 'KORVEL has ended.');
    await page.locator('#again').click();
    await page.waitForFunction(() => document.getElementById('screen').width === 320 &&
                               document.getElementById('end').hidden, null, {timeout: 10000});
  });

  assert.deepEqual(problems, []);
});
