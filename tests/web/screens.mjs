// KORVEL's screens as korvel-replay draws them, and how the canvas of the page is compared
// with them where wall-clock timing cannot change what is shown.
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {readIndexedPng} from './indexed_png.mjs';
import {repo} from './support.mjs';

const replayProgram = process.env.KORVEL_REPLAY || join(repo, 'build/default/host/korvel-replay');
const scaleProgram = process.env.KORVEL_SCALE_SHOT || join(repo, 'build/default/tests/korvel-scale-shot');

export const kCursorX = 85;  // where the workbench holds the cursor

// Left out on the title: its two pulsing lines (text rows 1 and 25 of the 8x8 font).
export function titleStable(x, y) {
  return y >= 8 && y < 192;
}

// Left out on the workbench: the moving message line (text row 59: pixel rows 464 to 471)
// and the strip that the cursor arrow (11 x 17 pixels, drawn over the frame) can cover while
// it is held on the swatches.
export function workbenchStable(x, y) {
  if (y >= 464 && y <= 471) return false;
  return !(x >= kCursorX && x < kCursorX + 11 && y >= 75 && y < 267 + 17);
}

// Left out on the farewell screen: the line show above row 206 and the message line.
export function farewellStable(x, y) {
  return y >= 206 && !(y >= 464 && y <= 471);
}

// Runs `script` with korvel-replay in `dir`; returns its log.
export function replay(dir, script) {
  writeFileSync(join(dir, 'run.replay'), script);
  return execFileSync(replayProgram, ['run.replay'], {cwd: dir, encoding: 'utf8'});
}

// korvel-replay's film of `script`, run in `dir`: the bytes of its GIF.
export function replayFilm(dir, script) {
  writeFileSync(join(dir, 'film.replay'), script);
  execFileSync(replayProgram, ['--gif', 'film.gif', 'film.replay'], {cwd: dir, stdio: 'ignore'});
  return readFileSync(join(dir, 'film.gif'));
}

// What korvel-replay says of `script`, a bad one, saved in `dir` as `name`: its message
// without its own name in front.
export function replayRefusal(dir, name, script) {
  writeFileSync(join(dir, name), script);
  try {
    execFileSync(replayProgram, [name], {cwd: dir, stdio: 'pipe'});
  } catch (e) {
    return e.stderr.toString().trim().replace(/^korvel-replay: /, '');
  }
  throw new Error(`korvel-replay ran the bad script ${name}`);
}

// A shot that `replay` wrote as NAME.png, with the test of its pixels that are compared.
export function shot(dir, name, isStable) {
  const file = join(dir, `${name}.png`);
  return {name, isStable, file, scaled: new Map(), ...readIndexedPng(file)};
}

// The shot scaled to width x height by the C++ scaler, as the page and the window scale the
// screen, with the pixels to compare: those whose source pixel and its neighbours are stable.
export function scaledShot(shot, width, height) {
  const key = `${width}x${height}`;
  if (!shot.scaled.has(key)) {
    const rgba = execFileSync(scaleProgram, [shot.file, String(width), String(height)], {maxBuffer: width * height * 4 + 1});
    const stable = new Uint8Array(shot.width * shot.height);
    for (let y = 0; y < shot.height; ++y)
      for (let x = 0; x < shot.width; ++x) {
        let all = true;
        for (let dy = -1; dy <= 1 && all; ++dy)
          for (let dx = -1; dx <= 1 && all; ++dx) all = shot.isStable(Math.min(Math.max(x + dx, 0), shot.width - 1), Math.min(Math.max(y + dy, 0), shot.height - 1));
        stable[y * shot.width + x] = all ? 1 : 0;
      }
    const compared = new Uint8Array(width * height);
    for (let y = 0; y < height; ++y) {
      const row = Math.floor((y * shot.height) / height) * shot.width;
      for (let x = 0; x < width; ++x) compared[y * width + x] = stable[row + Math.floor((x * shot.width) / width)];
    }
    shot.scaled.set(key, {width, height, rgba, compared});
  }
  return shot.scaled.get(key);
}

// Where the middle of the shot's pixel (x, y) lies on a canvas of width x height.
export function canvasPixel(shot, canvas, x, y) {
  return [Math.floor(((x + 0.5) * canvas.width) / shot.width), Math.floor(((y + 0.5) * canvas.height) / shot.height)];
}

// How many of the compared pixels of `canvas` (RGBA, any size) differ from `shot` scaled to
// its size, and the first.
export function differences(canvas, shot) {
  const expected = scaledShot(shot, canvas.width, canvas.height);
  let count = 0, first = '';
  for (let i = 0; i < expected.compared.length; ++i) {
    if (!expected.compared[i]) continue;
    const at = i * 4;
    if (canvas.rgba.compare(expected.rgba, at, at + 3, at, at + 3) === 0) continue;
    if (count++ === 0)
      first = `(${i % canvas.width}, ${Math.floor(i / canvas.width)}) of ${canvas.width}x${canvas.height} is ` +
              `${[...canvas.rgba.subarray(at, at + 3)]}, expected ${[...expected.rgba.subarray(at, at + 3)]}`;
  }
  return {count, first};
}
