// The page's film maker: a copy of the program's script of its own, never started, whose
// korvel_film runs the recording it is handed on a headless machine and hands back the GIF
// (host/web/film_worker.cpp calls korvelFilm).
globalThis.korvelFilm = {
  recording: null,
  progress: (percent) => postMessage({fraction: percent / 100}),
  made: (film) => postMessage({film}, [film.buffer]),
  failed: (problem) => postMessage({problem}),
};

onmessage = ({data}) => {
  globalThis.korvelFilm.recording = data.recording;
  globalThis.Module = {
    noInitialRun: true,
    onRuntimeInitialized: () => globalThis.Module._korvel_film(data.recording.length),
    onAbort: () => postMessage({problem: `${data.program} stopped`}),
  };
  importScripts(data.program);
};
