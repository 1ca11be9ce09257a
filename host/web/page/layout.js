// The canvas and its size, painting it in animation frames, full screen, and the page's
// toggles (the buttons, the readout).
import {kPicture} from './contract.js';
import {run} from './state.js';

const canvas = document.getElementById('screen');
const display = document.getElementById('display');
const context = canvas.getContext('2d', {alpha: false});
let paintWanted = false;  // an animation frame is asked for

// The picture takes the largest area of the picture's shape that fits, in whole device
// pixels; the canvas then gets one pixel for each device pixel it covers (fitBackingStore).
// It has that size before the program runs: nothing on the page moves when the program starts.
function fit() {
  const ratio = devicePixelRatio;
  const shape = [kPicture.width, kPicture.height];
  const room = display.getBoundingClientRect();
  const width = Math.floor(Math.min(room.width * ratio, (room.height * ratio * shape[0]) / shape[1]));
  const height = Math.min(Math.floor(room.height * ratio), Math.round((width * shape[1]) / shape[0]));
  canvas.style.width = width / ratio + 'px';
  canvas.style.height = height / ratio + 'px';
  return {width, height};
}

// The canvas's pixels are the device pixels it covers, as the browser lays it out: the
// program scales the picture to them, so that the browser draws them one to one. The
// browser's own count is taken where it agrees with the pixel ratio (under Chromium's device
// emulation it counts CSS pixels).
function fitBackingStore(entry) {
  const ratio = devicePixelRatio;
  let width = Math.round(entry.contentRect.width * ratio), height = Math.round(entry.contentRect.height * ratio);
  const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
  if (box && Math.abs(box.inlineSize - width) <= 1 && Math.abs(box.blockSize - height) <= 1) {
    width = box.inlineSize;
    height = box.blockSize;
  }
  // The same size again (the observer's first answer, a new pixel ratio over the same device
  // pixels) leaves the canvas's pixels as they are: nothing to paint afresh.
  if (canvas.width === width && canvas.height === height) return;
  canvas.width = width;
  canvas.height = height;
  if (run.ready) Module._korvel_resize(width, height);
}

// The program has started: it paints the canvas at the size it has.
export function startPainting() {
  Module._korvel_resize(canvas.width, canvas.height);
}

// A new device pixel ratio (the page zoomed, the window moved to another screen) asks for a
// new fit, and the next change after it again.
function followPixelRatio() {
  matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
    fit();
    followPixelRatio();
  }, {once: true});
}

export function followLayout() {
  // Before the canvas is first observed, so that it is observed at its size; its pixels too,
  // as the observer would count them, for the program's first frame: the observer answers
  // only after the page's first animation frame, where that frame is painted.
  const {width, height} = fit();
  canvas.width = width;
  canvas.height = height;
  new ResizeObserver(fit).observe(display);
  new ResizeObserver((entries) => fitBackingStore(entries[0])).observe(canvas, {box: 'device-pixel-content-box'});
  followPixelRatio();
}

export function requestPaint() {
  if (paintWanted) return;
  paintWanted = true;
  requestAnimationFrame(() => {
    paintWanted = false;
    Module._korvel_paint();
  });
}

// `rows` holds the canvas's rows from `top` on, RGBA, `width` pixels a row; only columns
// `left` to `left + columns` of them changed, and only they go to the canvas.
export function paint(rows, width, top, left, columns) {
  if (canvas.width !== width) return;  // a resize is under way: it paints the whole canvas
  const height = rows.length / (4 * width);
  context.putImageData(new ImageData(rows, width, height), 0, top, left, 0, columns, height);
}

// A toggle of the page's: a class on the body, its button's state, kept for the next visit.
export function toggle(buttonId, className, storedAs, shownAtFirst) {
  const button = document.getElementById(buttonId);
  const show = (shown) => {
    document.body.classList.toggle(className, shown);
    button.setAttribute('aria-pressed', String(shown));
  };
  let stored = null;
  try {
    stored = localStorage.getItem(storedAs);
  } catch (e) {}
  show(stored === null ? shownAtFirst : stored === '1');
  button.addEventListener('click', () => {
    const shown = !document.body.classList.contains(className);
    show(shown);
    try {
      localStorage.setItem(storedAs, shown ? '1' : '0');
    } catch (e) {}
  });
}

export async function toggleFullScreen() {
  try {
    if (document.fullscreenElement) return await document.exitFullscreen();
    await document.documentElement.requestFullscreen({navigationUI: 'hide'});
    await screen.orientation.lock('landscape');
  } catch (e) {
    // Full screen or the orientation lock refused: the page stays as it is.
  }
}
