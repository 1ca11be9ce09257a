// The page around the program: sets up the page's jobs (each a module of its own), gives the
// program korvelPage, which host/web/page.cpp calls into, and then starts the program's
// script. The page calls the program's korvel_* functions with the numbers of contract.js,
// which the build writes from host/web/page_contract.h.
import {films, followFilms} from './films.js';
import {followInput} from './input.js';
import {followLayout, paint, requestPaint, startPainting, toggle} from './layout.js';
import {keepOffline} from './offline.js';
import {readoutChanged, readoutEnded, showColourList} from './readout.js';
import {followRecordings, recordings} from './recordings.js';
import {bell} from './sound.js';
import {kProgramSource, run} from './state.js';
import {waiters} from './waiters.js';

const canvas = document.getElementById('screen');
const fullScreen = document.getElementById('full-screen');
const turn = new MessageChannel();  // a turn of the event loop without a timer's delay
const turned = waiters();
const shown = waiters();  // the page visible again
let wakeSleeper = null;  // ends the program's present sleep
turn.port1.onmessage = turned.resolveAll;

function sleep(ms) {
  if (ms <= 0) {
    turn.port2.postMessage(0);
    return turned.wait();
  }
  return new Promise((resolve) => {
    const timer = setTimeout(wake, ms);
    function wake() {
      clearTimeout(timer);
      wakeSleeper = null;
      resolve();
    }
    wakeSleeper = wake;
  });
}

// The program has ended: the page says so, and offers to start it again.
function ended(line) {
  run.running = run.playing = false;
  document.getElementById('playback').hidden = true;
  document.querySelectorAll('.buttons button').forEach((button) => (button.disabled = button !== fullScreen));
  document.getElementById('end-line').textContent = line;
  document.getElementById('end').hidden = false;
  readoutEnded(line);  // before the focus moves, which Orca could otherwise be reading still
  document.getElementById('again').focus();
}

globalThis.korvelPage = {
  requestPaint,
  paint,
  bell,
  sleep,
  wake: () => wakeSleeper && wakeSleeper(),
  visible: () => (document.hidden ? shown.wait() : Promise.resolve()),
  readout: readoutChanged,
  colourList: showColourList,
  ...recordings,
  ...films,
  ended,
};

const touchScreen = matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0;
document.body.classList.toggle('touch', touchScreen);
toggle('show-controls', 'controls', 'korvel-show-controls', touchScreen);
toggle('show-readout', 'readout', 'korvel-show-readout', touchScreen && matchMedia('(orientation: portrait)').matches);
fullScreen.hidden = !document.fullscreenEnabled;
document.addEventListener('fullscreenchange', () => fullScreen.setAttribute('aria-pressed', String(Boolean(document.fullscreenElement))));
document.getElementById('again').addEventListener('click', () => location.reload());
followRecordings();
followFilms();
followLayout();
canvas.focus({preventScroll: true, focusVisible: false});
followInput();
document.addEventListener('visibilitychange', () => document.hidden || shown.resolveAll());
keepOffline();

// The program's script, which the build names in the template, starts once all of the above
// is in place: it is the script that calls korvelPage.
const problem = document.getElementById('problem');
globalThis.Module = {
  onAbort: () => run.ready || !problem.hidden || globalThis.korvelShowProblem('KORVEL could not start its program (korvel.wasm).'),
  onRuntimeInitialized: () => {
    run.ready = run.running = true;
    startPainting();
  },
};
const program = document.createElement('script');
program.src = kProgramSource;
document.body.appendChild(program);
