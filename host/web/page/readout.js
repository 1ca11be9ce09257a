// What the screen says: the readout beside the picture, and the colour buttons.
import {kColourEntries, kScreens} from './contract.js';

const canvas = document.getElementById('screen');
const readout = document.getElementById('readout');
const colours = document.getElementById('colours');
const kScreenNames = {
  [kScreens.none]: 'nothing yet',
  [kScreens.title]: 'the title',
  [kScreens.startUp]: 'the start',
  [kScreens.workbench]: 'the workbench',
  [kScreens.farewell]: 'the farewell',
};

// The program prints a line in pieces ("Red", then " (X 100)"), and a frame may be painted
// between them: the readout takes the words once they have held for a moment (or at the
// latest after kLongestSettleMs), so that a screen reader announces each line once, whole.
const kSettleMs = 150;
const kLongestSettleMs = 1000;
let settling = null;  // the words waiting to settle: since when, and their timer

export function readoutChanged(screenShown, text) {
  const now = performance.now();
  if (settling) clearTimeout(settling.timer);
  const since = settling ? settling.since : now;
  const apply = () => {
    settling = null;
    showReadout(screenShown, text);
  };
  if (now - since >= kLongestSettleMs) return apply();
  settling = {since, timer: setTimeout(apply, kSettleMs)};
}

// Each line is a paragraph of the live region, and only a line whose words changed is
// written: a screen reader announces each change once.
function showReadout(screenShown, text) {
  canvas.setAttribute('aria-label', `KORVEL's screen: ${kScreenNames[screenShown]}`);
  const lines = text.split('\n').slice(0, -1);
  while (readout.children.length > lines.length) readout.lastChild.remove();
  lines.forEach((line, i) => {
    const paragraph = readout.children[i] || readout.appendChild(document.createElement('p'));
    if (paragraph.textContent !== line) paragraph.textContent = line;
  });
  colours.querySelectorAll('button').forEach((button) => (button.disabled = screenShown !== kScreens.workbench));
}

// One button for each entry of the colour list, in its colour, named as the list names it.
export function showColourList(text) {
  colours.replaceChildren();
  text.split('\n').slice(0, -1).forEach((entry, i) => {
    const [name, colour] = entry.split('\t');
    const button = colours.appendChild(document.createElement('button'));
    button.type = 'button';
    button.textContent = name;
    button.dataset.entry = String(kColourEntries.first + i);
    button.style.borderColor = colour;
    button.style.background = colour;
    button.style.color = legibleOn(colour);
  });
}

// Black or white, whichever stands out more on "#rrggbb" (by the contrast ratio of their
// relative luminances, as WCAG reckons it).
function legibleOn(colour) {
  const linear = [1, 3, 5].map((at) => {
    const c = parseInt(colour.slice(at, at + 2), 16) / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  const luminance = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  return (luminance + 0.05) / 0.05 > 1.05 / (luminance + 0.05) ? '#000' : '#fff';
}
