// A recording opened (by its button or dropped on the page), checked and played by the
// program, and the controls of one playing.
import {kOpenStates, kPlayControls, kRecordingLimits} from './contract.js';
import {run} from './state.js';
import {waiters} from './waiters.js';

// The program's controls of the recording playing: Space pauses and goes on, + and - play
// faster and slower; the buttons give Stop too.
export const kPlayKeys = {' ': kPlayControls.pauseOrGoOn, '+': kPlayControls.faster, '-': kPlayControls.slower};
const playback = document.getElementById('playback');
const playStateLine = document.getElementById('play-state');
const recordingProblem = document.getElementById('recording-problem');
const recordingFile = document.getElementById('recording-file');
const openingProgress = document.getElementById('opening-progress');
const kSliceBytes = 1 << 20;  // read at a time
const kCheckMs = 20;  // checked at a time, between the page's other work
const kProgressAfterMs = 1000;  // a file read and checked sooner shows no progress
let bytes = null;  // the slice of the file being opened that the program copies next
let bytesAt = 0;  // where in the file it starts
let opening = null;  // the file being opened; another opened meanwhile takes its place
const taken = waiters();
const turn = () => new Promise((resolve) => setTimeout(resolve, 0));

// The screen as the window's Alt+P writes it, an indexed PNG.
export function savePicture() {
  if (run.running) Module._korvel_save_picture();
}

export function playControl(control) {
  Module._korvel_play_control(control);
}

const megabytes = (size) => `${(size / 1e6).toFixed(1)} MB`;

// Shows how far the file has come, once opening it has taken longer than kProgressAfterMs.
function showProgress(file, started, what, fraction) {
  if (performance.now() - started < kProgressAfterMs) return;
  openingProgress.hidden = false;
  openingProgress.value = fraction;
  openingProgress.textContent = `${what} ${file.name}: ${Math.round(fraction * 100)}%`;
  openingProgress.ariaLabel = `${what} ${file.name}`;
}

// Reads the file into the program a slice at a time; false when it could not.
async function readSlices(file, started) {
  for (let at = 0; at < file.size; at += kSliceBytes) {
    try {
      bytes = new Uint8Array(await file.slice(at, at + kSliceBytes).arrayBuffer());
      bytesAt = at;
    } catch (e) {
      refuseFile(file, `the browser could not read it (${e.name})`);
      return false;
    }
    if (opening !== file) return false;
    Module._korvel_take_slice(at, bytes.length);
    bytes = null;
    showProgress(file, started, 'Reading', (at + kSliceBytes) / file.size);
  }
  return true;
}

function refuseFile(file, reason) {
  if (opening === file) Module.ccall('korvel_refuse_opening', null, ['string', 'string'], [file.name, reason]);
}

// The program reads the file in slices and checks it in turns, so that the page answers all
// along: a bad one it refuses with korvel-replay's message, and nothing runs; a good one
// plays in place of whatever ran.
async function openRecording(file) {
  if (!run.ready || !file) return;
  recordingProblem.hidden = true;
  opening = file;
  const started = performance.now();
  if (file.size > kRecordingLimits.maxBytes) {
    refuseFile(file, `it holds ${megabytes(file.size)}, and the page opens recordings of up to ` +
                     `${megabytes(kRecordingLimits.maxBytes)} (korvel-replay plays any)`);
  } else if (Module.ccall('korvel_begin_opening', 'number', ['string', 'number'], [file.name, file.size]) &&
             (await readSlices(file, started))) {
    while (opening === file && Module._korvel_check_opened(kCheckMs) === kOpenStates.checking) {
      showProgress(file, started, 'Checking', Module._korvel_checked_fraction());
      await turn();
    }
  }
  if (opening === file) {
    opening = null;
    openingProgress.hidden = true;
  }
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
  document.getElementById('save-picture').addEventListener('click', savePicture);
  document.getElementById('save-recording').addEventListener('click', () => run.ready && Module._korvel_save_recording());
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
  recordingBytes(offset, size) {
    return bytes.subarray(offset - bytesAt, offset - bytesAt + size);
  },
  // A file the program saved: the browser downloads it.
  download(name, type, data) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], {type}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  },
  // Resolves once a recording has been opened and taken by the program.
  recordingTaken: taken.wait,
  takeRecording() {
    document.getElementById('end').hidden = true;
    taken.resolveAll();
  },
};
