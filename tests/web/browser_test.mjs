// KORVEL's web page in headless Chromium: a key on the title, four colours clicked on the
// workbench with the browser's own pointer events, and the canvas read back must show what
// korvel-replay shows for the same clicks; then Q, Q and the page's end line.
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';

import {differences, farewellStable, kCursorX, replay, shot, titleStable, workbenchStable} from './screens.mjs';
import {openBrowser, readCanvas, repo, serve} from './support.mjs';

// Yellow, Violet, Red, Gold: 4.7 K at 5%. A cursor row picks the middle of an entry's swatch
// of the colour list (entry k over pixel rows 52 + 16k to 67 + 16k, the pick point two rows
// above the cursor).
const kEntries = {Red: 3, Yellow: 5, Violet: 8, Gold: 11};
const kPicks = ['Yellow', 'Violet', 'Red', 'Gold'];
const cursorRowOf = (entry) => Math.min(61 + 16 * entry, 267);

// The replay's screens for the same input: the title, the workbench, after each click, and
// the farewell screen.
function replayShots(dir) {
  let script = 'wait 1s\nshot title.png\nkey x\nwait 2.5s\nshot workbench.png\n';
  kPicks.forEach((name, k) => {
    script += `mouse ${kCursorX} ${cursorRowOf(kEntries[name])}\nclick left\nwait 300ms\nshot pick${k + 1}.png\n`;
  });
  script += 'key q\nwait 2s\nshot farewell.png\nkey q\nwait 2s\n';
  assert.match(replay(dir, script), /ended 0\s*$/, 'the replay runs to the program end');
  return {title: shot(dir, 'title', titleStable), workbench: shot(dir, 'workbench', workbenchStable),
          picks: kPicks.map((_, k) => shot(dir, `pick${k + 1}`, workbenchStable)),
          farewell: shot(dir, 'farewell', farewellStable)};
}

// Notes every tone the page starts, and every audio context made.
function recordBells() {
  window.korvelTones = [];
  window.korvelAudioContexts = 0;
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      ++window.korvelAudioContexts;
    }
  };
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    window.korvelTones.push({type: this.type, frequency: this.frequency.value});
    return start.apply(this, args);
  };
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
  await page.addInitScript(recordBells);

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
    assert.equal(await page.evaluate(() => window.korvelAudioContexts), 0, 'no sound before the first gesture');
  });

  await t.test('a key leads to the workbench', async () => {
    await page.keyboard.press('x');
    await waitForScreen(page, shots.workbench);
  });

  await t.test('the keys of the PC are the program\'s, not the browser\'s', async () => {
    const url = page.url();
    for (const key of ['Tab', 'Backspace', 'F5', 'Alt+ArrowLeft']) await page.keyboard.press(key);
    await sleep(300);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.equal(page.url(), url);
    await waitForScreen(page, shots.workbench);  // the workbench takes no notice of them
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
    // Each pick rings the bell.
    assert.deepEqual(await page.evaluate(() => window.korvelTones), Array(4).fill({type: 'square', frequency: 850}));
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
    await waitForScreen(page, shots.farewell);
    await page.keyboard.press('q');
    await page.locator('#end').waitFor({state: 'visible', timeout: 10000});
    assert.equal(await page.locator('#end-line').textContent(), 'KORVEL has ended.');
    await page.locator('#again').click();
    await page.waitForFunction(() => document.getElementById('screen').width === 320 &&
                               document.getElementById('end').hidden, null, {timeout: 10000});
  });

  assert.deepEqual(problems, []);
});
