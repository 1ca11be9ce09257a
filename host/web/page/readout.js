// What the screen says: the readout beside the picture, and the colour buttons.
import {kColourEntries, kScreens} from './contract.js';

const canvas = document.getElementById('screen');
const readout = document.getElementById('readout');
const colours = document.getElementById('colours');
const announcer = document.getElementById('announcer');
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

// How a screen reader is to say a line: the signs it would misread said as words, and the
// title's spaced letters ("K O R V E L") as the word they spell; the picture's text stays.
const kSpokenSigns = [
  [/\u03a9/g, ' ohms'],
  [/\(X /g, '(times '],
  [/\(\u00f7 /g, '(divided by '],
  [/\u00b1 ?/g, 'plus or minus '],
  [/--->/g, ': '],
];
const kSpacedLetters = /\b(?:[A-Za-z] ){2,}[A-Za-z]\b/g;

function spoken(line) {
  const words = kSpokenSigns.reduce((text, [sign, word]) => text.replace(sign, word), line);
  return words.replace(kSpacedLetters, (letters) => letters.replaceAll(' ', ''));
}

// A line of the readout: its text as the screen shows it, and, where a screen reader would
// misread that, the spoken words in its place for the reader alone.
function readoutLine(line) {
  const paragraph = document.createElement('p');
  const words = spoken(line);
  if (words === line) {
    paragraph.textContent = line;
    return paragraph;
  }
  const shown = paragraph.appendChild(document.createElement('span'));
  shown.setAttribute('aria-hidden', 'true');
  shown.textContent = line;
  const said = paragraph.appendChild(document.createElement('span'));
  said.className = 'unseen';
  said.textContent = words;
  return paragraph;
}

// The announcer is the page's one live region: each change is one new paragraph holding the
// lines that changed in the screen's order, each but the last ended as a sentence, so that a screen reader says them in that order,
// each once (lines written one by one into a live region are said in the order its events
// come, which is not the screen's).
function announce(lines) {
  if (lines.length === 0) return;
  const paragraph = document.createElement('p');
  const ended = (line, i) => (i === lines.length - 1 || /[.!?]$/.test(line) ? line : `${line}.`);
  paragraph.textContent = lines.map(spoken).map(ended).join('\n');
  announcer.replaceChildren(paragraph);
}

let shownScreen = null;  // the screen whose lines the readout holds
let shownLines = [];

// The readout holds the screen's lines; a new screen's lines are all announced, then each
// line whose words changed.
function showReadout(screenShown, text) {
  canvas.setAttribute('aria-label', `KORVEL's screen: ${kScreenNames[screenShown]}`);
  const lines = text.split('\n').slice(0, -1);
  const changed = lines.filter((line, i) => screenShown !== shownScreen || line !== shownLines[i]);
  shownScreen = screenShown;
  shownLines = lines;
  readout.replaceChildren(...lines.map(readoutLine));
  announce(changed);
  colours.querySelectorAll('button').forEach((button) => (button.disabled = screenShown !== kScreens.workbench));
}

// The program has ended: the picture's name and the announcer say so with the page's
// `line`, and the words of a screen that was still settling are not told after it.
export function readoutEnded(line) {
  if (settling) clearTimeout(settling.timer);
  settling = null;
  canvas.setAttribute('aria-label', "KORVEL's screen: the program has ended");
  announce([line]);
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
