// A recording opened (by its button or dropped on the page), checked and played by the
// program, and the controls of one playing.
import {kPlayControls} from './contract.js';
import {run} from './state.js';
import {waiters} from './waiters.js';

// The program's controls of the recording playing: Space pauses and goes on, + and - play
// faster and slower; the buttons give Stop too.
export const kPlayKeys = {' ': kPlayControls.pauseOrGoOn, '+': kPlayControls.faster, '-': kPlayControls.slower};
const playback = document.getElementById('playback');
const playStateLine = document.getElementById('play-state');
const recordingProblem = document.getElementById('recording-problem');
const recordingFile = document.getElementById('recording-file');
let bytes = null;  // of the file opened last, until the program has copied them
const taken = waiters();

export function playControl(control) {
  Module._korvel_play_control(control);
}

// The program checks the file whole: a bad one it refuses with korvel-replay's message, and
// nothing runs; a good one plays in place of whatever ran.
async function openRecording(file) {
  if (!run.ready || !file) return;
  bytes = new Uint8Array(await file.arrayBuffer());
  recordingProblem.hidden = true;
  Module.ccall('korvel_open_recording', null, ['string', 'number'], [file.name, bytes.length]);
  bytes = null;
}

function onPlayButton(e) {
  const button = e.target.closest('button[data-play]');
  if (button) playControl(kPlayControls[button.dataset.play]);
}

// A file dragged over the page may be dropped on it; the browser would otherwise open it.
function onDragOver(e) {
  if (!e.dataTransfer.types.includes('Files')) return;
  e.preventDefault();
  e.dataTransfer.dropEffect = 'copy';
}

function onDrop(e) {
  if (!e.dataTransfer.types.includes('Files')) return;
  e.preventDefault();
  openRecording(e.dataTransfer.files[0]);
}

export function followRecordings() {
  document.getElementById('open-recording').addEventListener('click', () => recordingFile.click());
  recordingFile.addEventListener('change', () => {
    openRecording(recordingFile.files[0]);
    recordingFile.value = '';  // the same file opened again is a change too
  });
  playback.addEventListener('click', onPlayButton);
  document.addEventListener('dragover', onDragOver);
  document.addEventListener('drop', onDrop);
}

// The program's side of a recording (host/web/page.cpp).
export const recordings = {
  // How the recording plays ("playing at 2x", "paused"); the first call says it plays.
  playState(state) {
    run.playing = run.running = true;
    playback.hidden = false;
    playStateLine.textContent = `Recording ${state}`;
    playback.querySelector('[data-play="pauseOrGoOn"]').setAttribute('aria-pressed', String(state === 'paused'));
  },
  refuseRecording(message) {
    recordingProblem.textContent = message;
    recordingProblem.hidden = false;
  },
  recordingBytes(size) {
    return bytes.subarray(0, size);
  },
  // Resolves once a recording has been opened and taken by the program.
  recordingTaken: taken.wait,
  takeRecording() {
    document.getElementById('end').hidden = true;
    taken.resolveAll();
  },
};
