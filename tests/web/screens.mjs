// KORVEL's screens as korvel-replay draws them, and how the canvas of the page is compared
// with them where wall-clock timing cannot change what is shown.
import {execFileSync} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {readIndexedPng} from './indexed_png.mjs';
import {repo} from './support.mjs';

const replayProgram = process.env.KORVEL_REPLAY || join(repo, 'build/default/host/korvel-replay');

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

// A shot that `replay` wrote as NAME.png, with the test of its pixels that are compared.
export function shot(dir, name, isStable) {
  return {name, isStable, ...readIndexedPng(join(dir, `${name}.png`))};
}

// How many of the compared pixels of `canvas` (RGBA) differ from `shot`, and the first.
export function differences(canvas, shot) {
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
