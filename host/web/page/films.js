// Save film: the run so far filmed away from the page, in a worker of its own that runs the
// program's own film of the recording (host/web/film_worker.h), so that the page goes on
// meanwhile; a progress bar shows how far it has come, and the GIF is downloaded.
import {recordings} from './recordings.js';
import {kProgramSource, run} from './state.js';

const saveFilm = document.getElementById('save-film');
const filmProgress = document.getElementById('film-progress');
const recordingProblem = document.getElementById('recording-problem');
const kWorker = 'film_worker.js';

function showProgress(fraction) {
  filmProgress.value = fraction;
  filmProgress.textContent = `Filming: ${Math.round(fraction * 100)}%`;
}

function filmMade(worker, name, data) {
  worker.terminate();
  filmProgress.hidden = true;
  saveFilm.disabled = false;
  if (data.film) recordings.download(name, 'image/gif', data.film);
  else recordings.refuseRecording(`The film could not be made: ${data.problem}`);
}

export const films = {
  // The program's recording so far, to be filmed as `name`; one film at a time.
  makeFilm(name, recording) {
    if (saveFilm.disabled) return;
    saveFilm.disabled = true;
    recordingProblem.hidden = true;
    filmProgress.hidden = false;
    showProgress(0);
    const worker = new Worker(kWorker);
    worker.onmessage = ({data}) => ('fraction' in data ? showProgress(data.fraction) : filmMade(worker, name, data));
    worker.onerror = (e) => filmMade(worker, name, {problem: e.message || `${kWorker} did not run`});
    worker.postMessage({program: kProgramSource, recording}, [recording.buffer]);
  },
};

export function followFilms() {
  saveFilm.addEventListener('click', () => run.ready && Module._korvel_save_film());
}
