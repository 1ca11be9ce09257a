// KORVEL's web page in headless Chromium. On a desktop: a key on the title, four colours
// clicked on the workbench with the browser's own pointer events, and the canvas read back
// must show what korvel-replay shows for the same clicks; then Q, Q and the page's end line.
// On a phone, upright and sideways: the same run with taps and the page's buttons alone. And
// the page as an app: installable, served offline from its cache, replaced by a new build. And
// what Debian's screen reader, Orca, says of a reading by keys alone, in headed Chromium.
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';

import {readIndexedPng} from './indexed_png.mjs';
import {spokenByOrca} from './orca_speech.mjs';
import {canvasPixel, differences, farewellStable, kCursorX, replay, replayFilm, replayRefusal, shot, titleStable, workbenchStable} from './screens.mjs';
import {openBrowser, readCanvas, repo, serve, site} from './support.mjs';
import {holds, waitUntil} from './wait.mjs';

// The test's scenarios, each a top-level test with a short name that tests/web/run.sh runs it
// by: with KORVEL_WEB_LIST set, the names and titles are printed and nothing runs; with
// KORVEL_WEB_SCENARIOS (names, comma-separated), those alone run.
// An empty list, as run.sh passes when no scenario is named, runs them all but those that run
// only when named.
const kChosen = process.env.KORVEL_WEB_SCENARIOS ? process.env.KORVEL_WEB_SCENARIOS.split(',') : null;
function scenario(name, title, body, {onlyWhenNamed = false} = {}) {
  if (process.env.KORVEL_WEB_LIST) console.log(`${name.padEnd(16)} ${title}${onlyWhenNamed ? ' (when named)' : ''}`);
  else if (kChosen ? kChosen.includes(name) : !onlyWhenNamed) test(title, body);
}

// Yellow, Violet, Red, Gold: 4.7 K at 5%. A cursor row picks the middle of an entry's swatch
// of the colour list (entry k over pixel rows 52 + 16k to 67 + 16k, the pick point two rows
// above the cursor).
const kEntries = {Red: 3, Yellow: 5, Violet: 8, Gold: 11};
const kPicks = ['Yellow', 'Violet', 'Red', 'Gold'];
const cursorRowOf = (entry) => Math.min(61 + 16 * entry, 267);
const kPhones = [{width: 390, height: 844}, {width: 844, height: 390}];
const kButtons = ['Start', 'New resistor', 'Faster', 'Slower', 'Clear', 'Quit', 'Full screen'];

// The page's key table, row by row: a key going down where the focus is, and who gets it:
// `program` (handed on, and the browser kept from acting on it), `browser` (the program never
// sees it, the browser does what it does on any page), or `both`.
const kKeyTable = [
  {key: 'x', code: 'KeyX', focus: 'picture', goesTo: 'program'},
  {key: 'x', code: 'KeyX', focus: 'nothing', goesTo: 'program'},
  {key: ' ', code: 'Space', focus: 'picture', goesTo: 'program'},
  {key: 'ArrowDown', code: 'ArrowDown', focus: 'picture', goesTo: 'program'},
  {key: 'Backspace', code: 'Backspace', focus: 'nothing', goesTo: 'program'},
  {key: '@', code: 'KeyQ', modifiers: 'AltGraph', focus: 'picture', goesTo: 'program'},  // a German layout's AltGr+Q
  {key: 'Escape', code: 'Escape', focus: 'picture', goesTo: 'both'},
  {key: 'Tab', code: 'Tab', focus: 'picture', goesTo: 'browser'},
  {key: 'Tab', code: 'Tab', modifiers: 'Shift', focus: 'nothing', goesTo: 'browser'},
  {key: 'F5', code: 'F5', focus: 'picture', goesTo: 'browser'},
  {key: 'F11', code: 'F11', focus: 'picture', goesTo: 'browser'},
  {key: 'F12', code: 'F12', focus: 'nothing', goesTo: 'browser'},
  {key: 'r', code: 'KeyR', modifiers: 'Control', focus: 'picture', goesTo: 'browser'},
  {key: 'l', code: 'KeyL', modifiers: 'Control', focus: 'picture', goesTo: 'browser'},
  {key: 'f', code: 'KeyF', modifiers: 'Control', focus: 'nothing', goesTo: 'browser'},
  {key: '=', code: 'Equal', modifiers: 'Control', focus: 'picture', goesTo: 'browser'},
  {key: '-', code: 'Minus', modifiers: 'Control', focus: 'picture', goesTo: 'browser'},
  {key: '0', code: 'Digit0', modifiers: 'Control', focus: 'picture', goesTo: 'browser'},
  {key: 'ArrowLeft', code: 'ArrowLeft', modifiers: 'Alt', focus: 'picture', goesTo: 'browser'},
  {key: 'q', code: 'KeyQ', modifiers: 'Meta', focus: 'picture', goesTo: 'browser'},
  {key: 'Enter', code: 'Enter', focus: 'a button', goesTo: 'browser'},
  {key: ' ', code: 'Space', focus: 'a button', goesTo: 'browser'},
  {key: 'x', code: 'KeyX', focus: 'a button', goesTo: 'browser'},
];

// Notes in korvelKeys every key that the page hands to the program.
function spyOnKeys() {
  const ccall = Module.ccall;
  window.korvelKeys = [];
  Module.ccall = (name, ...rest) => {
    if (name === 'korvel_key') window.korvelKeys.push(rest[2][0]);
    return ccall(name, ...rest);
  };
}

// Dispatches a row's key where its focus is; says whether the program got it and whether the
// browser's default was prevented.
function dispatchKey({key, code, modifiers = '', focus}) {
  const target = {picture: document.getElementById('screen'), 'a button': document.getElementById('show-controls')}[focus];
  if (target) target.focus();
  else document.activeElement.blur();
  window.korvelKeys.length = 0;
  const altGraph = modifiers === 'AltGraph';
  const e = new KeyboardEvent('keydown', {key, code, bubbles: true, cancelable: true, shiftKey: modifiers === 'Shift',
                                          ctrlKey: modifiers === 'Control' || altGraph, altKey: modifiers === 'Alt' || altGraph,
                                          metaKey: modifiers === 'Meta', modifierAltGraph: altGraph});
  (target || document.body).dispatchEvent(e);
  return {program: window.korvelKeys.length > 0, prevented: e.defaultPrevented};
}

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

// Notes every tone the page starts and every one that played to its end, and every audio
// context made (the last in korvelAudio).
function recordBells() {
  window.korvelTones = [];
  window.korvelTonesEnded = 0;
  window.korvelAudioContexts = 0;
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      ++window.korvelAudioContexts;
      window.korvelAudio = this;
    }
  };
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    window.korvelTones.push({type: this.type, frequency: this.frequency.value});
    this.addEventListener('ended', () => ++window.korvelTonesEnded);
    return start.apply(this, args);
  };
}

const tones = (page) => page.evaluate(() => window.korvelTones.length);

// How the canvas differs from `shot` in its stable parts: a count of pixels, and the first.
async function canvasDifferences(page, shot) {
  const canvas = await readCanvas(page);
  return canvas.width > 0 && canvas.height > 0 ? differences(canvas, shot) : {count: -1, first: 'no pixels yet'};
}

// Waits until the canvas shows `shot` in its stable parts; the program runs on wall-clock time.
async function waitForScreen(page, shot, timeoutMs = 15000) {
  let last;
  if (await waitUntil(async () => (last = await canvasDifferences(page, shot)).count === 0, timeoutMs)) return;
  await page.screenshot({path: join(repo, `build/web/failed-${shot.name}.png`)});
  assert.fail(`the canvas never showed the replay's ${shot.name} screen: ${last.count} pixels differ, first ${last.first}`);
}

// Where a pixel of the 640 x 480 mode lies on the page, in its middle.
async function pagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return {x: box.x + ((x + 0.5) * box.width) / 640, y: box.y + ((y + 0.5) * box.height) / 480};
}

// The canvas's pixel in the middle of the shot's pixel (x, y).
function pixelAt(canvas, shot, x, y) {
  const [cx, cy] = canvasPixel(shot, canvas, x, y);
  const i = (cy * canvas.width + cx) * 4;
  return [...canvas.rgba.subarray(i, i + 3)];
}

// Waits until the canvas's label names `screen`.
const screenShows = (page, screen) =>
  page.waitForFunction((label) => document.getElementById('screen').ariaLabel === label, `KORVEL's screen: ${screen}`,
                       {timeout: 10000});

// The picture is the largest 4:3 area of the room the page gives it, in whole device pixels,
// and the canvas has one pixel for each of them.
async function assertFills(page) {
  const {room, picture, canvas, ratio} = await page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    const c = document.getElementById('screen');
    return {room: box('display').toJSON(), picture: box('screen').toJSON(), canvas: [c.width, c.height], ratio: devicePixelRatio};
  });
  const width = Math.min(room.width, (room.height * 4) / 3);
  assert.ok(Math.abs(picture.width - width) <= 1 && Math.abs(picture.height - (width * 3) / 4) <= 1,
            `the picture ${picture.width} x ${picture.height} fills ${room.width} x ${room.height} at 4:3`);
  assert.ok(Math.abs(canvas[0] - picture.width * ratio) <= 1 && Math.abs(canvas[1] - picture.height * ratio) <= 1,
            `the canvas's ${canvas} pixels are the picture's device pixels at ratio ${ratio}`);
  return {picture, canvas, ratio};
}

// Resolves once the browser has run a rendering step (animation frames, layout, the resize
// observers) after everything done so far.
const afterNextPaint = (page) =>
  page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Opens a browser on `device` with the bells recorded, and fails the test on any page error,
// console error or failed request.
async function openPage(t, device) {
  const browser = await openBrowser(device);
  const problems = [];
  browser.page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  browser.page.on('console', (m) => m.type() === 'error' && problems.push(`console error: ${m.text()}`));
  browser.page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  await browser.page.addInitScript(recordBells);
  t.after(() => browser.close());
  return {...browser, problems};
}

function withShots(t) {
  const dir = mkdtempSync(join(tmpdir(), 'korvel-web-'));
  t.after(() => rmSync(dir, {recursive: true, force: true}));
  return replayShots(dir);
}

async function withServer(t, root) {
  const server = await serve(root);
  t.after(() => server.close());
  return server;
}

// The readout after Yellow, Violet, Red, Gold, as the workbench prints it.
const kReading = ['1st Significant Color = Yellow (4)', '2nd Significant Color = Violet (7)',
                  'Multiplier Color = Red (X 100)', 'Tolerance Color = Gold', 'Resistor Value = 4700\u03a9',
                  'Tolerance Rating = \u00b1 5%',
                  'Current action--->Press right button to check value of another resistor'];

// The readout's lines as the screen shows them (a line's words for a screen reader alone left
// out), and what the announcer, the page's one live region, said.
function noteReadoutChanges() {
  const readout = document.getElementById('readout');
  const shownLines = () => [...readout.children].map((line) =>
    [...line.childNodes].filter((node) => !node.classList?.contains('unseen')).map((node) => node.textContent).join(''));
  window.korvelShownLines = shownLines;
  window.korvelReadout = shownLines().map((line) => [line]);
  new MutationObserver(() => {
    shownLines().forEach((line, i) => {
      const seen = (window.korvelReadout[i] ||= []);
      if (seen.at(-1) !== line) seen.push(line);
    });
  }).observe(readout, {subtree: true, childList: true, characterData: true});
  window.korvelAnnounced = [];
  new MutationObserver(() => window.korvelAnnounced.push(document.getElementById('announcer').textContent))
      .observe(document.getElementById('announcer'), {childList: true});
}

// What the announcer says as Yellow, Violet, Red and Gold are picked: the lines that changed,
// in the screen's order, each once, the signs as words.
const kReadingAnnounced = [
  '1st Significant Color = Yellow (4).\nCurrent action: Click left button on color of second band',
  '2nd Significant Color = Violet (7).\nCurrent action: Click left button on color of third band',
  'Multiplier Color = Red (times 100).\nCurrent action: Click left button on color of fourth band',
  'Tolerance Color = Gold.\nResistor Value = 4700 ohms.\nTolerance Rating = plus or minus 5%.\n' +
      'Current action: Press right button to check value of another resistor',
];

// The readout shows `lines` once the screen does, and each of its lines was written once for
// each change of its words: the four result lines of the bands, the value and the tolerance
// once each, the action once a pick. Only the announcer is a live region, and it said each
// change once, in the screen's order.
async function assertReadout(page, lines) {
  await page.waitForFunction((expected) => window.korvelShownLines().join('\n') === expected.join('\n'), lines,
                             {timeout: 5000});
  const written = await page.evaluate(() => ({
    live: [...document.querySelectorAll('[aria-live]')].map((region) => `${region.id} ${region.ariaLive}`),
    changes: window.korvelReadout,
    announced: window.korvelAnnounced,
  }));
  assert.deepEqual(written.live.filter((region) => !region.startsWith('play-state')), ['announcer polite']);
  assert.deepEqual(written.changes.slice(0, 6).map((line) => line.length), Array(6).fill(2),
                   `each result line from its label to its reading, once: ${JSON.stringify(written.changes)}`);
  assert.deepEqual(written.changes[6].slice(1).map((line) => line.split('--->')[1]),
                   ['Click left button on color of second band', 'Click left button on color of third band',
                    'Click left button on color of fourth band', 'Press right button to check value of another resistor']);
  assert.deepEqual(written.announced, kReadingAnnounced);
}

scenario('desktop', 'the web page runs KORVEL as korvel-replay does', async (t) => {
  const shots = withShots(t);
  const server = await withServer(t);
  const {page, problems} = await openPage(t);

  await t.test('the title fills the largest 4:3 area, the picture focused', async () => {
    await page.goto(server.url);
    assert.equal(await page.title(), 'KORVEL v1.5');
    await screenShows(page, 'the title');
    await assertFills(page);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor), 'none');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await waitForScreen(page, shots.title);
    assert.equal(await page.evaluate(() => window.korvelAudioContexts), 0, 'no sound before the first gesture');
  });

  await t.test('the buttons show only on request, and never over the picture', async () => {
    assert.equal(await page.getByRole('button', {name: 'New resistor'}).isVisible(), false);
    await page.getByRole('button', {name: 'Buttons'}).click();
    await assertLayout(page, {width: 1400, height: 1100});
    await page.getByRole('button', {name: 'Buttons'}).click();
    assert.equal(await page.getByRole('button', {name: 'New resistor'}).isVisible(), false);
  });

  await t.test('Tab walks from the picture through the buttons and back, with a focus ring', async () => {
    await page.locator('#screen').focus();
    const walked = [];
    for (let i = 0; i < 9 && walked.at(-1) !== 'picture'; ++i) {
      await page.keyboard.press('Tab');
      walked.push(await page.evaluate(() => {
        const focus = document.activeElement;
        return focus.id === 'screen' ? 'picture' : focus.tagName === 'BUTTON' ? focus.textContent : focus.tagName;
      }));
    }
    assert.deepEqual(walked.filter((name) => name !== 'BODY'), ['Buttons', 'Readout', 'Open recording', 'Save recording', 'Save picture', 'Save film', 'picture']);
    const ring = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return canvas.matches(':focus-visible') && getComputedStyle(canvas).outlineStyle;
    });
    assert.equal(ring, 'solid');
    await waitForScreen(page, shots.title);  // Tab did not start the program
  });

  await t.test('after a click beside the canvas a key still leads to the workbench', async () => {
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.click(box.x / 2, box.y + box.height / 2);
    await page.keyboard.press('x');
    await waitForScreen(page, shots.workbench);
  });

  await t.test('each key goes where the key table says', async () => {
    await page.evaluate(spyOnKeys);
    for (const row of kKeyTable) {
      const seen = await page.evaluate(dispatchKey, row);
      const expected = {program: row.goesTo !== 'browser', prevented: row.goesTo === 'program'};
      assert.deepEqual(seen, expected, `${row.key}${row.modifiers ? ` with ${row.modifiers}` : ''} on ${row.focus}`);
    }
    await page.locator('#screen').focus();
    await waitForScreen(page, shots.workbench);  // the workbench takes no notice of them
  });

  await t.test('four clicks read the resistor', async () => {
    await page.evaluate(noteReadoutChanges);
    for (const [k, name] of kPicks.entries()) {
      const y = cursorRowOf(kEntries[name]);
      const point = await pagePoint(page, 300, y);  // the driver holds the cursor at x 85
      await page.mouse.move(point.x, point.y);
      await page.mouse.down();
      await page.mouse.up();
      await waitForScreen(page, shots.picks[k]);
      const canvas = await readCanvas(page);
      const at = (x, y) => pixelAt(canvas, shots.picks[k], x, y);
      assert.deepEqual([at(kCursorX, y), at(kCursorX + 1, y + 2)], [[0, 0, 0], [255, 255, 255]],
                       `the cursor arrow is drawn at (${kCursorX}, ${y})`);
    }
    await assertReadout(page, kReading);
    // Each pick rings the bell; the tones play to their end, and the audio then rests.
    assert.deepEqual(await page.evaluate(() => window.korvelTones), Array(4).fill({type: 'square', frequency: 850}));
    await page.waitForFunction(() => window.korvelTonesEnded === 4 && window.korvelAudio.state === 'suspended', null,
                               {timeout: 5000});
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
    await screenShows(page, 'the title');
    assert.ok(await page.locator('#end').isHidden());
  });

  assert.deepEqual(problems, []);
});

// Every button by its name, the picture at 4:3 inside the page and clear of every button, as
// the page is painted: a change of layout refits the picture in the next rendering step.
async function assertLayout(page, viewport) {
  await afterNextPaint(page);
  const picture = await page.locator('#screen').boundingBox();
  assert.ok(Math.abs(picture.width * 3 - picture.height * 4) <= 4, `the picture is 4:3: ${picture.width} x ${picture.height}`);
  assert.ok(picture.x >= 0 && picture.y >= 0 && picture.x + picture.width <= viewport.width + 0.5 &&
            picture.y + picture.height <= viewport.height + 0.5, 'the picture lies within the page');
  for (const name of kButtons) {
    const box = await page.getByRole('button', {name, exact: true}).boundingBox();
    assert.ok(box, `the button ${name} is shown`);
    assert.ok(box.x + box.width <= viewport.width + 0.5 && box.y + box.height <= viewport.height + 0.5, `${name} lies within the page`);
    const overlaps = box.x < picture.x + picture.width && picture.x < box.x + box.width &&
                     box.y < picture.y + picture.height && picture.y < box.y + box.height;
    assert.ok(!overlaps, `${name} stays off the picture`);
  }
  return picture;
}

// Fingers on the page through the DevTools protocol: all down at `points`, moved by `by`,
// then all lifted.
async function touch(page, points, by = {x: 0, y: 0}) {
  const cdp = await page.context().newCDPSession(page);
  const at = (d) => points.map((p, id) => ({x: p.x + d.x, y: p.y + d.y, id}));
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at({x: 0, y: 0})});
  if (by.x || by.y) await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(by)});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

for (const viewport of kPhones) {
  scenario(`phone-${viewport.width}x${viewport.height}`, `on a ${viewport.width} x ${viewport.height} phone, taps and buttons alone go through a whole run`, async (t) => {
    const shots = withShots(t);
    const server = await withServer(t);
    const {page, problems} = await openPage(t, {viewport, hasTouch: true, isMobile: true});
    const button = (name) => page.getByRole('button', {name, exact: true});

    await t.test('the picture fills the width or the height, the buttons beside or below it', async () => {
      await page.goto(server.url);
      await screenShows(page, 'the title');
      const picture = await assertLayout(page, viewport);
      const upright = viewport.height > viewport.width;
      if (upright) assert.equal(picture.width, viewport.width);
      else assert.equal(picture.height, viewport.height);  // text rows of 6.5 CSS pixels: readable
    });

    await t.test('Full screen takes the page to full screen and back', async () => {
      const shows = (full) => page.waitForFunction((f) => Boolean(document.fullscreenElement) === f &&
                                                   document.getElementById('full-screen').ariaPressed === String(f), full);
      await button('Full screen').tap();
      await shows(true);
      await assertLayout(page, viewport);
      await button('Full screen').tap();
      await shows(false);
    });

    await t.test('a tap on the title starts', async () => {
      await waitForScreen(page, shots.title);
      const box = await page.locator('#screen').boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await waitForScreen(page, shots.workbench);
    });

    await t.test('taps on four colours read the resistor', async () => {
      for (const [k, name] of kPicks.entries()) {
        const point = await pagePoint(page, kCursorX + 2, cursorRowOf(kEntries[name]));
        await page.touchscreen.tap(point.x, point.y);
        await waitForScreen(page, shots.picks[k]);
      }
      assert.equal(await tones(page), 4);
    });

    await t.test('New resistor and a two-finger tap start again; a finger that moves does nothing', async () => {
      await button('New resistor').tap();
      await waitForScreen(page, shots.workbench);
      // Taps go where the picture is once the readout has emptied: a page scrolled to reach the
      // button settles back as the reading's lines go.
      await page.waitForFunction(() => document.querySelector('#readout p')?.textContent === '1st Significant Color =');
      let yellow = await pagePoint(page, kCursorX + 2, cursorRowOf(kEntries.Yellow));
      await touch(page, [yellow], {x: 0, y: 40});
      await waitForScreen(page, shots.workbench);
      assert.ok(await holds(async () => (await canvasDifferences(page, shots.workbench)).count === 0, 500),
                'the finger that moved picked nothing');
      yellow = await pagePoint(page, kCursorX + 2, cursorRowOf(kEntries.Yellow));
      await page.touchscreen.tap(yellow.x, yellow.y);
      await waitForScreen(page, shots.picks[0]);
      await touch(page, [yellow, {x: yellow.x + 60, y: yellow.y + 60}]);
      await waitForScreen(page, shots.workbench);
      assert.equal(await tones(page), 4 + 3, 'a bell for each restart and for the pick, none for the moved finger');
    });

    await t.test('Quit reaches the farewell screen, where Faster and Clear act, and Quit ends', async () => {
      await button('Quit').tap();
      await waitForScreen(page, shots.farewell);
      const before = await tones(page);
      await button('Faster').tap();  // the show starts at its fastest: a bell says so
      await button('Clear').tap();  // a bell as the show is cleared
      await page.waitForFunction((n) => window.korvelTones.length === n, before + 2, {timeout: 5000});
      await button('Quit').tap();
      await page.locator('#end').waitFor({state: 'visible', timeout: 10000});
      assert.equal(await page.locator('#end-line').textContent(), 'KORVEL has ended.');
      assert.ok(await button('Quit').isDisabled());
      await button('Full screen').tap();  // still enabled, and still acts
      await page.waitForFunction(() => Boolean(document.fullscreenElement));
    });

    assert.deepEqual(problems, []);
  });
}

// The four sizes of the even-pixels test, each with the picture it must show in CSS pixels.
const kSizes = [
  {device: {viewport: {width: 1920, height: 1080}}, picture: [1440, 1080]},
  {device: {viewport: {width: 1366, height: 768}, deviceScaleFactor: 1.25}, picture: [1024, 768]},
  {device: {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true}, picture: [412, 309]},
  {device: {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true, isMobile: true}, picture: [520, 390]},
];

for (const {device, picture} of kSizes) {
  const {width, height} = device.viewport, ratio = device.deviceScaleFactor || 1;
  scenario(`scale-${width}x${height}`, `at ${width} x ${height}, ratio ${ratio}, the canvas holds the C++ scaler's picture of the screen`, async (t) => {
    const shots = withShots(t);
    const server = await withServer(t);
    const {page, problems} = await openPage(t, device);
    await page.goto(server.url);
    await screenShows(page, 'the title');
    const fills = await assertFills(page);
    assert.ok(Math.abs(fills.picture.width - picture[0]) <= 1 && Math.abs(fills.picture.height - picture[1]) <= 1,
              `the picture is ${fills.picture.width} x ${fills.picture.height}, expected ${picture}`);
    await waitForScreen(page, shots.title);
    await page.keyboard.press('x');
    await waitForScreen(page, shots.workbench);
    assert.deepEqual(problems, []);
  });
}

// The colour list of the workbench, with the first band's reading that each entry gives, or
// for those that name no digit the fourth band's.
const kColours = [
  ['Black', '(0)'], ['Brown', '(1)'], ['Red', '(2)'], ['Orange', '(3)'], ['Yellow', '(4)'], ['Green', '(5)'],
  ['Blue', '(6)'], ['Violet', '(7)'], ['Gray', '(8)'], ['White', '(9)'], ['Gold', 'Gold'], ['Silver', 'Silver'],
  ['None', 'No Color'],
];

scenario('colour-buttons', 'on a 412 x 915 phone at ratio 2.625, a whole run by the colour buttons alone', async (t) => {
  const shots = withShots(t);
  const server = await withServer(t);
  const {page, problems} = await openPage(t, kSizes[2].device);
  const button = (name) => page.getByRole('button', {name, exact: true});

  await t.test('the colour buttons wait, disabled, for the workbench', async () => {
    await page.goto(server.url);
    await screenShows(page, 'the title');
    assert.equal(await page.locator('#colours button').count(), 0);
    await button('Start').tap();
    await screenShows(page, 'the workbench');
    await waitForScreen(page, shots.workbench);
    assert.deepEqual(await page.locator('#colours button').allTextContents(), kColours.map(([name]) => name));
    for (const box of await Promise.all((await page.locator('#colours button').all()).map((b) => b.boundingBox())))
      assert.ok(box.width >= 44 && box.height >= 44, `a colour button of ${box.width} x ${box.height} CSS pixels`);
  });

  await t.test('the readout stands under the picture in large type', async () => {
    const {picture, readout, size} = await page.evaluate(() => ({
      picture: document.getElementById('screen').getBoundingClientRect().toJSON(),
      readout: document.getElementById('readout').getBoundingClientRect().toJSON(),
      size: parseFloat(getComputedStyle(document.querySelector('#readout p')).fontSize),
    }));
    assert.ok(readout.top >= picture.bottom && readout.bottom <= 915 && readout.width > 300, JSON.stringify(readout));
    assert.ok(size >= 16, `type of ${size} CSS pixels`);
  });

  await t.test('the accessibility tree names the picture and every button', async () => {
    const tree = await page.locator('body').ariaSnapshot();
    assert.match(tree, /img "KORVEL'{1,2}s screen: the workbench"/);  // the quote doubled in the snapshot's YAML
    for (const name of [...kColours.map(([colour]) => colour), ...kButtons])
      assert.ok(tree.includes(`button "${name}"`), `the button ${name} in ${tree}`);
  });

  await t.test('Yellow, Violet, Red, Gold read the resistor as a click on each swatch does', async () => {
    await page.evaluate(noteReadoutChanges);
    for (const [k, name] of kPicks.entries()) {
      await button(name).tap();
      await waitForScreen(page, shots.picks[k]);
    }
    await assertReadout(page, kReading);
  });

  await t.test('every colour button picks its own entry', async () => {
    const first = () => page.locator('#readout p').first();
    for (const [name, reading] of kColours.slice(0, 10)) {
      await button('New resistor').tap();
      await page.waitForFunction(() => document.querySelector('#readout p')?.textContent === '1st Significant Color =');
      await button(name).tap();
      await page.waitForFunction((text) => document.querySelector('#readout p')?.textContent === text,
                                 `1st Significant Color = ${name} ${reading}`, {timeout: 5000});
    }
    for (const [name, reading] of kColours.slice(10)) {
      await button('New resistor').tap();
      await page.waitForFunction(() => document.querySelector('#readout p')?.textContent === '1st Significant Color =');
      // Each band read before the next tap, as a user would see it.
      for (const [band, colour] of ['Brown', 'Black', 'Orange'].entries()) {
        await button(colour).tap();
        await page.waitForFunction((b) => document.querySelectorAll('#readout p')[b]?.textContent.endsWith('=') === false, band);
      }
      await button(name).tap();
      await page.waitForFunction((text) => document.querySelectorAll('#readout p')[3]?.textContent === text,
                                 `Tolerance Color = ${reading}`, {timeout: 5000});
    }
    assert.ok(await first().isVisible());
  });

  await t.test('off the workbench the colour buttons are disabled', async () => {
    await button('Quit').tap();
    await waitForScreen(page, shots.farewell);
    await screenShows(page, 'the farewell');
    for (const colour of await page.locator('#colours button').all()) assert.ok(await colour.isDisabled());
  });

  assert.deepEqual(problems, []);
});

// axe-core's findings, of any impact, on the page as it is.
async function axeViolations(page) {
  await page.addScriptTag({path: join(repo, 'tests/web/node_modules/axe-core/axe.min.js')});
  const results = await page.evaluate(() => window.axe.run(document));
  return results.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target).join(', ')}`);
}

// axe-core finds nothing with the buttons and the readout each shown and hidden; the picture
// has the focus again after.
async function assertAxeClean(page, where) {
  const toggle = (name) => page.evaluate((id) => document.getElementById(id).click(), name);
  for (const shown of [[], ['show-controls'], ['show-controls', 'show-readout'], ['show-readout']]) {
    for (const id of shown) await toggle(id);
    assert.deepEqual(await axeViolations(page), [], `${where}, ${shown.join(' and ') || 'nothing'} shown`);
    for (const id of shown) await toggle(id);
  }
  await page.focus('#screen');
}

// The picture's name, and what the announcer said last.
const heard = (page) => page.evaluate(() => ({
  name: document.getElementById('screen').getAttribute('aria-label'),
  last: document.getElementById('announcer').textContent,
}));

scenario('keyboard', 'at 1920 x 1080, a reading in six keys and the end by the keyboard alone, and axe-core finds nothing', async (t) => {
  const shots = withShots(t);
  const server = await withServer(t);
  const {page, problems} = await openPage(t, kSizes[0].device);

  await page.goto(server.url);
  await screenShows(page, 'the title');
  await waitForScreen(page, shots.title);
  await assertAxeClean(page, 'on the title');
  assert.equal((await heard(page)).last.split('.\n')[1], 'KORVEL v1.5', 'the title\'s spaced letters as the word');
  // Enter on the title, Enter to end the start's pause, then a colour key a band.
  await page.keyboard.press('Enter');
  await screenShows(page, 'the start');
  await page.keyboard.press('Enter');
  await waitForScreen(page, shots.workbench);
  await page.evaluate(noteReadoutChanges);
  for (const [k, key] of ['4', '7', '2', 'G'].entries()) {
    await page.keyboard.press(key);
    await waitForScreen(page, shots.picks[k]);
  }
  await assertReadout(page, kReading);
  await assertAxeClean(page, 'on the workbench after a reading');
  await page.keyboard.press('q');
  await waitForScreen(page, shots.farewell);
  await page.waitForFunction(() => document.getElementById('announcer').textContent.startsWith('"MIRADEN  FANTASY"'));
  await assertAxeClean(page, 'on the farewell screen');
  await page.keyboard.press('q');
  await page.locator('#end').waitFor({state: 'visible', timeout: 10000});
  await page.waitForFunction(() => document.getElementById('announcer').textContent === 'KORVEL has ended.');
  assert.deepEqual(await heard(page), {name: "KORVEL's screen: the program has ended", last: 'KORVEL has ended.'});
  await assertAxeClean(page, 'at the end');
  assert.deepEqual(problems, []);
});

// Orca, Debian's screen reader, reading headed Chromium through AT-SPI under a display of its
// own (tests/web/screen_reader_session.sh): through a reading by keys, the farewell and the end
// it says each announcement once, in the screen's order, the signs as words, and the end. The
// page's own order proves nothing of it: lines written one by one were said out of order.
// It runs when named alone: on a loaded machine Orca at times stops in the middle of taking an
// announcement from Chromium, its debug output ending in that event's description, and says
// nothing more within a minute (a third of the runs beside three busy loops on two cores).
const kOrcaHears = [
  'A resistor colour code reader for VGA. KORVEL v1.5. Press any key to continue',
  'A mouse with 2 buttons was detected.',
  '1st Significant Color =. 2nd Significant Color =. Multiplier Color =. Tolerance Color =. Resistor Value =. ' +
      'Tolerance Rating =. Current action: Click left button on color of first band',
  '1st Significant Color = Yellow (4). Current action: Click left button on color of second band',
  '2nd Significant Color = Violet (7). Current action: Click left button on color of third band',
  'Multiplier Color = Red (times 100). Current action: Click left button on color of fourth band',
  'Tolerance Color = Gold. Resistor Value = 4700 ohms. Tolerance Rating = plus or minus 5%. ' +
      'Current action: Press right button to check value of another resistor',
  '"MIRADEN FANTASY". Thanks for using KORVEL, hope you enjoyed it. Please support your local BBS...DONATE!! ' +
      'Press [Q] to quit, [C] to clear display, [S] for slower, [F] for faster. (or just watch the show for awhile)',
  'KORVEL has ended.',
];

scenario('screen-reader', 'Orca says a reading by keys in the screen\'s order, the units as words, and the end', async (t) => {
  const server = await withServer(t);
  const dir = mkdtempSync(join(tmpdir(), 'korvel-orca-'));
  let heard = false;  // a failed run leaves Orca's debug output to be read
  t.after(() => heard && rmSync(dir, {recursive: true, force: true}));
  const session = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', 'dbus-run-session', '--', 'bash',
                                     join(repo, 'tests/web/screen_reader_session.sh'), server.url, dir], {stdio: 'inherit'});
  const status = await new Promise((done) => session.on('exit', done));
  assert.equal(status, 0, `the screen reader's session ran to its end (Orca's debug output: ${dir}/orca.debug)`);
  const heardLines = spokenByOrca(join(dir, 'orca.debug'));
  const at = kOrcaHears.map((utterance) => heardLines.indexOf(utterance));
  assert.ok(at.every((i, k) => i >= 0 && (k === 0 || i > at[k - 1])),
            `each in turn: ${JSON.stringify(kOrcaHears.filter((_, k) => at[k] < 0))} unheard, all: ${JSON.stringify(heardLines)}`);
  for (const utterance of kOrcaHears) assert.equal(heardLines.filter((u) => u === utterance).length, 1, `once: ${utterance}`);
  heard = true;
}, {onlyWhenNamed: true});

// A recording played in the page: the README's reading, its last screen as korvel-replay's
// last shot shows it (but for the cursor, which shots leave out, over the last pick); a bad
// file refused with korvel-replay's message.
function readingRecording(dir) {
  const script = readFileSync(join(repo, 'docs/reading.replay'), 'utf8');
  assert.match(replay(dir, `${script}shot last.png\n`), /running\s*$/, 'the reading runs to its end');
  const [x, y] = [kCursorX, 237];  // where the reading leaves the cursor
  return {script, last: shot(dir, 'last', (px, py) => !(px >= x && px < x + 11 && py >= y && py < y + 17))};
}

scenario('recording', 'a recording opened in the page plays as korvel-replay runs it, with pause and speed', async (t) => {
  const dir = mkdtempSync(join(tmpdir(), 'korvel-web-'));
  t.after(() => rmSync(dir, {recursive: true, force: true}));
  const shots = withShots(t);
  const reading = readingRecording(dir);
  const server = await withServer(t);
  const {page, problems} = await openPage(t);
  await page.goto(server.url);
  await waitForScreen(page, shots.title);
  const state = page.locator('#play-state');

  await t.test('a bad file dropped on the page gets korvel-replay\'s message, and nothing runs', async () => {
    const expected = replayRefusal(dir, 'bad.replay', 'wait 1s\nkey NoSuchKey\n');
    await page.evaluate((text) => {
      const files = new DataTransfer();
      files.items.add(new File([text], 'bad.replay'));
      document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
    }, 'wait 1s\nkey NoSuchKey\n');
    await page.locator('#recording-problem').waitFor({state: 'visible', timeout: 5000});
    assert.equal(await page.locator('#recording-problem').textContent(), expected);
    assert.ok(await page.locator('#playback').isHidden());
    await page.keyboard.press('x');  // the program runs on as before
    await waitForScreen(page, shots.workbench);
  });

  await t.test('opened, it plays from its start; paused, the screen stands still', async () => {
    await page.locator('#recording-file').setInputFiles({name: 'reading.replay', mimeType: 'text/plain', buffer: Buffer.from(reading.script)});
    await state.filter({hasText: 'Recording playing at 1x'}).waitFor({timeout: 5000});
    await waitForScreen(page, {...shots.title, name: 'played title'});
    await page.locator('#screen').focus();
    await page.keyboard.press(' ');
    await state.filter({hasText: 'Recording paused'}).waitFor({timeout: 5000});
    const before = await readCanvas(page);
    assert.ok(await holds(async () => before.rgba.equals((await readCanvas(page)).rgba), 1000),
              'the pulsing title stood still while paused');
    await page.keyboard.press(' ');
    await state.filter({hasText: 'Recording playing at 1x'}).waitFor({timeout: 5000});
  });

  await t.test('at 16x it ends on korvel-replay\'s last screen, and the page says so', async () => {
    for (let i = 0; i < 4; ++i) await page.locator('#playback button', {hasText: 'Faster'}).click();
    assert.equal(await state.textContent(), 'Recording playing at 16x');
    await page.locator('#end').waitFor({state: 'visible', timeout: 10000});
    assert.equal(await page.locator('#end-line').textContent(), 'The recording has ended.');
    await waitForScreen(page, reading.last, 2000);
    assert.ok(await page.locator('#playback').isHidden());
    assert.equal(await page.locator('#again').textContent(), 'Start again');
  });

  assert.deepEqual(problems, []);
});

// Saves a file by the button named `button`, clicked or tapped; returns its name and where it
// was kept in `dir`.
async function saveBy(page, dir, button, touch) {
  const pressed = page.getByRole('button', {name: button});
  const [download] = await Promise.all([page.waitForEvent('download'), touch ? pressed.tap() : pressed.click()]);
  const path = join(dir, download.suggestedFilename());
  await download.saveAs(path);
  return {name: download.suggestedFilename(), path};
}

// On a desktop by the keyboard and the mouse, on a phone by taps alone.
const kSavers = [
  {name: 'saves', where: 'on a desktop', device: undefined, touch: false},
  {name: 'saves-phone', where: 'on a 412 x 915 phone at ratio 2.625', touch: true,
   device: {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true}},
];

for (const {name, where, device, touch} of kSavers) scenario(name, `${where}, a reading's picture, recording and film saved from the page are what korvel-replay makes of the run`, async (t) => {
  const dir = mkdtempSync(join(tmpdir(), 'korvel-web-'));
  t.after(() => rmSync(dir, {recursive: true, force: true}));
  const shots = withShots(t);
  const server = await withServer(t);
  const {page, problems} = await openPage(t, device);
  await page.goto(server.url);
  await waitForScreen(page, shots.title);
  if (touch) {
    const box = await page.locator('#screen').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  } else {
    await page.keyboard.press('x');
  }
  await waitForScreen(page, shots.workbench);
  for (const [k, colour] of kPicks.entries()) {
    const at = await pagePoint(page, kCursorX + 2, cursorRowOf(kEntries[colour]));
    if (touch) {
      await page.touchscreen.tap(at.x, at.y);
    } else {
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
      await page.mouse.up();
    }
    await waitForScreen(page, shots.picks[k]);
  }
  if (!touch) await page.mouse.move(...Object.values(await pagePoint(page, 400, 300)));  // the cursor off the list
  await page.waitForTimeout(1000);
  const picture = await saveBy(page, dir, 'Save picture', touch);
  const recording = await saveBy(page, dir, 'Save recording', touch);
  assert.match(picture.name, /^korvel-\d{4}-\d\d-\d\d-\d{6}\.png$/);
  assert.match(recording.name, /^korvel-\d{4}-\d\d-\d\d-\d{6}\.replay$/);
  // The recording marks the picture's moment; without its "# ", the mark is a shot there.
  const script = readFileSync(recording.path, 'utf8');
  const mark = `\n# shot ${picture.name}\n`;
  assert.ok(script.includes(mark), 'the recording marks the picture');
  assert.match(replay(dir, script.replace(mark, '\nshot end.png\n')), /running\s*$/, 'korvel-replay runs the recording to its end');
  const saved = readIndexedPng(picture.path), end = readIndexedPng(join(dir, 'end.png'));
  assert.deepEqual([saved.width, saved.height], [640, 480]);
  assert.ok(saved.rgba.equals(end.rgba), 'the saved picture is korvel-replay\'s shot of the saved recording where it ends');

  // The film is made in a worker from the recording at the moment of the click, which the
  // page hands it: that recording filmed by korvel-replay is the same GIF, byte for byte.
  await page.evaluate(() => {
    window.korvelLongTasks = [];
    new PerformanceObserver((list) => window.korvelLongTasks.push(...list.getEntries().map((e) => e.duration)))
      .observe({type: 'longtask'});
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message, transfer) {
      window.korvelFilmed = new TextDecoder().decode(message.recording);
      return post.call(this, message, transfer);
    };
    // The progress bar as it changes: its fraction while shown, 'hidden' once it goes.
    const bar = document.getElementById('film-progress');
    window.korvelProgress = [];
    new MutationObserver(() => window.korvelProgress.push(bar.hidden ? 'hidden' : Number(bar.value)))
      .observe(bar, {attributes: true, childList: true, subtree: true});
  });
  const film = await saveBy(page, dir, 'Save film', touch);
  assert.match(film.name, /^korvel-\d{4}-\d\d-\d\d-\d{6}\.gif$/);
  const filmed = await page.evaluate(() => window.korvelFilmed);
  assert.ok(filmed.startsWith(script.slice(0, script.indexOf(mark))), 'the film is of the run so far');
  assert.ok(readFileSync(film.path).equals(replayFilm(dir, filmed)), 'the film is korvel-replay --gif of the recording');
  assert.ok(await page.locator('#film-progress').isHidden());
  const progress = await page.evaluate(() => window.korvelProgress);
  const shown = progress.filter((p) => p !== 'hidden');
  assert.ok(shown.length > 0 && progress.at(-1) === 'hidden', `the progress bar showed while the film was made, then went: ${progress}`);
  assert.ok(shown.every((p, i) => p >= 0 && p <= 1 && (i === 0 || p >= shown[i - 1])), `its fraction only grew: ${shown}`);
  assert.deepEqual(await page.evaluate(() => window.korvelLongTasks.filter((ms) => ms > 100)), [],
                   'no task over 100 ms while the film was made');
  assert.deepEqual(problems, []);
});

scenario('big-files', 'a file the page cannot open gets a sentence at once, and a million-event recording opens without a long task', async (t) => {
  const dir = mkdtempSync(join(tmpdir(), 'korvel-web-'));
  t.after(() => rmSync(dir, {recursive: true, force: true}));
  const server = await withServer(t);
  const {page, problems} = await openPage(t);
  await page.goto(server.url);
  await page.waitForFunction(() => document.getElementById('screen').ariaLabel !== 'KORVEL\'s screen', null, {timeout: 10000});

  await t.test('a 2.2 GB sparse file is refused within 10 s', async () => {
    const big = join(dir, 'big.replay');
    execFileSync('truncate', ['-s', '2200000000', big]);
    const started = Date.now();
    await page.locator('#recording-file').setInputFiles(big);
    await page.locator('#recording-problem').waitFor({state: 'visible', timeout: 10000});
    assert.match(await page.locator('#recording-problem').textContent(), /^cannot read big\.replay: it holds 2200\.0 MB, and the page opens recordings of up to 268\.4 MB/);
    assert.ok(Date.now() - started < 10000);
  });

  await t.test('a million events open with no task over 100 ms, and play', async () => {
    const events = join(dir, 'events.replay');
    writeFileSync(events, 'key x\n' + 'wait 1cycles\nmouse 1 1\n'.repeat(500000) + 'wait 1s\n');
    await page.evaluate(() => {
      window.korvelLongTasks = [];
      new PerformanceObserver((list) => window.korvelLongTasks.push(...list.getEntries().map((e) => e.duration)))
        .observe({type: 'longtask'});
    });
    await page.locator('#recording-file').setInputFiles(events);
    await page.locator('#play-state').filter({hasText: 'Recording playing'}).waitFor({timeout: 60000});
    const long = await page.evaluate(() => window.korvelLongTasks.filter((ms) => ms > 100));
    assert.deepEqual(long, [], 'no task over 100 ms while the recording was read and checked');
  });
  assert.deepEqual(problems, []);
});

scenario('from-disk', 'opened from disk, the page says why it cannot start and how to serve it', async (t) => {
  const {page} = await openPage(t);
  await page.goto(`file://${join(site, 'index.html')}`);
  const problem = page.locator('#problem');
  await problem.waitFor({state: 'visible', timeout: 10000});
  const text = await problem.textContent();
  assert.match(text, /opened on disk/);
  assert.ok(text.includes('python3 -m http.server -d build/web/site'), text);
});

scenario('broken-program', 'a program the browser cannot run gets a sentence, and no page error', async (t) => {
  const server = await withServer(t);
  const {page, problems} = await openPage(t);
  await page.route('**/korvel.wasm', (route) => route.fulfill({contentType: 'application/wasm', body: 'not a program'}));
  await page.goto(server.url);
  const problem = page.locator('#problem');
  await problem.waitFor({state: 'visible', timeout: 10000});
  assert.match(await problem.textContent(), /^KORVEL could not start its program \(korvel\.wasm\)\. Serve/);
  assert.equal(await page.locator('#screen').getAttribute('aria-label'), 'KORVEL could not start');
  // Emscripten reports the failed compile itself; nothing else may fail.
  assert.deepEqual(problems.filter((p) => !/WebAssembly|wasm|Aborted/i.test(p)), []);
});

// Keeps the page's files in a fresh copy, served on a server of its own.
function siteCopy(t) {
  const copy = mkdtempSync(join(tmpdir(), 'korvel-site-'));
  cpSync(site, copy, {recursive: true});
  t.after(() => rmSync(copy, {recursive: true, force: true}));
  return copy;
}

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 10000});
const cacheNames = (page) => page.evaluate(() => caches.keys());

scenario('offline', 'the page installs as an app and runs offline from its cache', async (t) => {
  const shots = withShots(t);
  const server = await withServer(t);
  const {page, context, problems} = await openPage(t, {viewport: kPhones[1], hasTouch: true, isMobile: true});

  await t.test('Chromium finds nothing that keeps it from being installed', async () => {
    await page.goto(server.url);
    await controlled(page);
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    const manifest = await (await page.request.get(new URL('korvel.webmanifest', server.url).href)).json();
    assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
  });

  await t.test('reloaded offline, the page shows the title', async () => {
    await context.setOffline(true);
    const response = await page.reload();
    assert.ok(response.fromServiceWorker(), 'the page comes from the service worker');
    await waitForScreen(page, shots.title);
    await context.setOffline(false);
  });

  assert.deepEqual(problems, []);
});

// A copy of the site served and opened once, so that its service worker controls the page
// and has cached the build; `old` names that cache.
async function cachedSiteCopy(t) {
  const copy = siteCopy(t);
  const server = await withServer(t, copy);
  const {page} = await openPage(t);
  await page.goto(server.url);
  await controlled(page);
  const [old] = await cacheNames(page);
  return {copy, page, old};
}

scenario('new-build', 'a new build replaces the cached page at the next visit', async (t) => {
  const {copy, page, old} = await cachedSiteCopy(t);

  const index = join(copy, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<title>KORVEL v1.5</title>', '<title>KORVEL new build</title>'));
  execFileSync(join(repo, 'tools/write-service-worker.sh'), [copy]);

  await page.reload();
  await page.waitForFunction(() => document.title === 'KORVEL new build', null, {timeout: 10000});
  await page.waitForFunction((name) => caches.keys().then((names) => names.length === 1 && names[0] !== name), old);
  assert.ok(await holds(async () => (await page.title()) === 'KORVEL new build', 500), 'the new page stays');
});

// A server halfway through a deployment: the new build's sw.js and index.html, the old
// build's program. The worker keeps the build it had; served whole, the new one is kept.
scenario('half-update', 'a half-deployed build is never kept, and the whole one is', async (t) => {
  const {copy, page, old} = await cachedSiteCopy(t);

  const index = join(copy, 'index.html'), program = join(copy, 'korvel.js');
  const oldProgram = readFileSync(program);
  writeFileSync(index, readFileSync(index, 'utf8').replace('<title>KORVEL v1.5</title>', '<title>KORVEL new build</title>'));
  writeFileSync(program, Buffer.concat([oldProgram, Buffer.from('\n// the new build\n')]));
  execFileSync(join(repo, 'tools/write-service-worker.sh'), [copy]);
  writeFileSync(program, oldProgram);  // the old program still served

  await page.reload();
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}));
  assert.ok(await holds(async () => JSON.stringify(await cacheNames(page)) === JSON.stringify([old]), 2000),
            'the old build\'s cache alone stays');
  await page.reload();
  assert.equal(await page.title(), 'KORVEL v1.5', 'the old build runs on');

  writeFileSync(program, Buffer.concat([oldProgram, Buffer.from('\n// the new build\n')]));
  await page.reload();
  await page.waitForFunction(() => document.title === 'KORVEL new build', null, {timeout: 10000});
  await page.waitForFunction((name) => caches.keys().then((names) => names.length === 1 && names[0] !== name), old);
});
