// The console bell, through an audio context made at the page's first user gesture: browsers
// allow sound only then.
let audio = null;
let audioStarts = false;  // the browser has let it run
let tonesSounding = 0;

// A running audio context renders silence without end, which costs a browser about as much
// CPU as painting the workbench: it runs only while the bell sounds. Each gesture resumes
// it once, as browsers let sound start only in a gesture, and then lets it rest.
export function unlockAudio() {
  try {
    if (!audio) audio = new AudioContext();
    audio.resume().then(() => {
      audioStarts = true;
      restAudio();
    }, () => {});
  } catch (e) {
    audio = null;
  }
}

function restAudio() {
  if (tonesSounding === 0 && audio.state === 'running') audio.suspend().catch(() => {});
}

// A square wave of `hz` for `seconds`, at `level` of full scale.
export function bell(hz, seconds, level) {
  if (!audio || !audioStarts) return;
  audio.resume().catch(() => {});
  const tone = audio.createOscillator();
  const volume = audio.createGain();
  tone.type = 'square';
  tone.frequency.value = hz;
  volume.gain.value = level;
  tone.connect(volume).connect(audio.destination);
  ++tonesSounding;
  tone.onended = () => {
    --tonesSounding;
    restAudio();
  };
  tone.start();
  tone.stop(audio.currentTime + seconds);
}
