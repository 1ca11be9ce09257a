// The keys, pointer, touch and buttons that reach the PC, and those left to the browser.
import {kModifiers, kScreens} from './contract.js';
import {toggleFullScreen} from './layout.js';
import {kPlayKeys, playControl, savePicture} from './recordings.js';
import {unlockAudio} from './sound.js';
import {run} from './state.js';

const kTapSlop = 12;  // CSS pixels a finger may move and still tap
const canvas = document.getElementById('screen');
const fullScreen = document.getElementById('full-screen');

function key(name, code, modifiers = 0) {
  return Module.ccall('korvel_key', 'number', ['string', 'string', 'number'], [name, code, modifiers]) !== 0;
}

function pointerAt(e) {
  const box = canvas.getBoundingClientRect();
  if (box.width > 0 && box.height > 0) Module._korvel_pointer((e.clientX - box.left) / box.width, (e.clientY - box.top) / box.height);
}

function click(button) {
  Module._korvel_button(button, 1);
  Module._korvel_button(button, 0);
}

// Who gets a key going down: the program, or the browser (which then does with it what it
// does on any page). The first row that matches decides. `both`: the program gets the key and
// the browser acts on it too.
//  keys                                      | where the focus is         | goes to
//  any key                                   | a button or another control | browser
//  Alt+P, as the window's                    | the picture or nothing     | page: saves the picture
//  with Ctrl, Alt or Meta (AltGr typing)     | the picture or nothing     | browser
//  Tab, Shift+Tab; F5, F11, F12              | the picture or nothing     | browser
//  Space, + and - while a recording plays     | the picture or nothing     | playback
//  any other key while a recording plays     | the picture or nothing     | browser
//  Escape                                    | the picture or nothing     | both
//  any other key                             | the picture or nothing     | program
// A control's own keys stay its own: Enter and Space press a focused button, and only that
// button. The browser's chords (zoom, reload, find, the address bar, back), Tab's move of the
// focus and the function keys of reload, full screen and the developer tools are never
// taken. Escape is a key of the program's ("any key" on the title), and the browser's way
// out of full screen, which no page can keep it from.
const kKeyRules = [
  {goesTo: 'browser', matches: (e, focusOnPicture) => !focusOnPicture},
  {goesTo: 'picture', matches: (e) => e.altKey && !e.ctrlKey && !e.metaKey && e.code === 'KeyP'},
  {goesTo: 'browser', matches: (e) => (e.ctrlKey || e.altKey || e.metaKey) && !e.getModifierState('AltGraph')},
  {goesTo: 'browser', matches: (e) => ['Tab', 'F5', 'F11', 'F12'].includes(e.key)},
  {goesTo: 'playback', matches: (e) => run.playing && e.key in kPlayKeys},
  {goesTo: 'browser', matches: () => run.playing},
  {goesTo: 'both', matches: (e) => e.key === 'Escape'},
  {goesTo: 'program', matches: () => true},
];

function keyGoesTo(e) {
  const focus = document.activeElement;
  const focusOnPicture = !focus || focus === canvas || focus === document.body;
  return kKeyRules.find((rule) => rule.matches(e, focusOnPicture)).goesTo;
}

function onKeyDown(e) {
  if (!run.running) return;
  const goesTo = keyGoesTo(e);
  if (goesTo === 'browser') return;
  if (goesTo === 'picture') {
    e.preventDefault();
    return savePicture();
  }
  if (goesTo === 'playback') {
    e.preventDefault();
    return playControl(kPlayKeys[e.key]);
  }
  const modifiers = (e.shiftKey ? kModifiers.shift : 0) | (e.ctrlKey ? kModifiers.ctrl : 0) | (e.altKey ? kModifiers.alt : 0);
  if (key(e.key, e.code, modifiers) && goesTo === 'program') e.preventDefault();
}

// Mouse and pen: the pointer moves the cursor, and its buttons are the driver's left (DOM
// bit 1) and right (DOM bit 2). Pointer events report a second button going down or up as a
// move, so every event hands on whatever changed in `buttons`.
const kDomBits = [1, 2];  // of the driver's buttons 0 and 1
let heldButtons = 0;

function holdButtons(buttons) {
  kDomBits.forEach((bit, button) => {
    if ((buttons & bit) !== (heldButtons & bit)) Module._korvel_button(button, buttons & bit ? 1 : 0);
  });
  heldButtons = buttons & 3;
}

// Touch: nothing happens while fingers are down. When the last one lifts, one finger that
// stayed put is a tap: the key that starts on the title, else the left button at that point
// (the cursor goes there first, so the click is where the finger was). Two fingers that
// stayed put are the right button. A finger that moved, or a touch the browser took over,
// does nothing.
const touches = new Map();  // pointerId -> where it went down
let gesture = null;

function touchDown(e) {
  if (!gesture) gesture = {fingers: 0, moved: false, first: e};
  touches.set(e.pointerId, {x: e.clientX, y: e.clientY});
  gesture.fingers = Math.max(gesture.fingers, touches.size);
}

function touchMove(e) {
  const start = touches.get(e.pointerId);
  if (start && Math.hypot(e.clientX - start.x, e.clientY - start.y) > kTapSlop) gesture.moved = true;
}

function touchUp(e, cancelled) {
  if (!touches.delete(e.pointerId)) return;
  if (cancelled) gesture.moved = true;
  if (touches.size > 0) return;
  const done = gesture;
  gesture = null;
  if (done.moved || !run.running) return;
  if (done.fingers >= 2) {
    click(1);
  } else if (Module._korvel_screen() === kScreens.title) {
    key('Enter', 'Enter');
  } else {
    pointerAt(done.first);
    click(0);
  }
}

function onPointerDown(e) {
  if (!run.running) return;
  e.preventDefault();  // no text selection, no emulated mouse events after a touch
  canvas.focus({preventScroll: true});  // which the default would have done
  unlockAudio();
  canvas.setPointerCapture(e.pointerId);
  if (e.pointerType === 'touch') return touchDown(e);
  pointerAt(e);
  holdButtons(e.buttons);
}

function onPointerMove(e) {
  if (!run.running) return;
  if (e.pointerType === 'touch') return touchMove(e);
  pointerAt(e);
  holdButtons(e.buttons);
}

function onPointerUp(e) {
  if (!run.running) return;
  if (e.pointerType === 'touch') return touchUp(e, e.type === 'pointercancel');
  holdButtons(e.type === 'pointercancel' ? 0 : e.buttons);
}

// The buttons around the canvas: the PC's keys, the right button, the colour list's entries.
function onControl(e) {
  const button = e.target.closest('button');
  if (!button) return;
  if (button === fullScreen) return toggleFullScreen();  // at the end too, when it alone stays enabled
  if (!run.running) return;
  unlockAudio();
  if (button.dataset.key) key(button.dataset.key, button.dataset.code);
  else if ('rightClick' in button.dataset) click(1);
  else if (button.dataset.entry) Module._korvel_pick(Number(button.dataset.entry));
}

export function followInput() {
  document.getElementById('controls').addEventListener('click', onControl);
  document.getElementById('colours').addEventListener('click', onControl);
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keydown', unlockAudio, {capture: true});
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointermove', onPointerMove);
  canvas.addEventListener('pointerup', onPointerUp);
  canvas.addEventListener('pointercancel', onPointerUp);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());  // the right button is the program's
}
