// The page around the program: the canvas and its size, the bell, the end line. The program
// calls into korvelPage from host/web/page.cpp.
var korvelPage = (function () {
  'use strict';
  const kBase = [640, 480];  // every mode is shown at 4:3, a whole multiple of this if it fits
  const canvas = document.getElementById('screen');
  const display = document.getElementById('display');
  const context = canvas.getContext('2d', {alpha: false});
  let image = null;
  let audio = null;  // made at the page's first user gesture: browsers allow sound only then
  let visibleWaiters = [];
  let wakeSleeper = null;  // ends the program's present sleep
  const turn = new MessageChannel();  // a turn of the event loop without a timer's delay
  let turnWaiters = [];
  turn.port1.onmessage = () => {
    const waiters = turnWaiters;
    turnWaiters = [];
    waiters.forEach((resolve) => resolve());
  };

  function fit() {
    const fits = Math.min(display.clientWidth / kBase[0], display.clientHeight / kBase[1]);
    const scale = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.width = kBase[0] * scale + 'px';
    canvas.style.height = kBase[1] * scale + 'px';
  }

  function unlockAudio() {
    try {
      if (!audio) audio = new AudioContext();
      if (audio.state === 'suspended') audio.resume().catch(() => {});
    } catch (e) {
      audio = null;
    }
  }

  window.addEventListener('resize', fit);
  window.addEventListener('keydown', unlockAudio, {capture: true});
  window.addEventListener('pointerdown', unlockAudio, {capture: true});
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());  // the right button is the program's
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) return;
    const waiters = visibleWaiters;
    visibleWaiters = [];
    waiters.forEach((resolve) => resolve());
  });
  fit();
  canvas.focus();

  return {
    present(pixels, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = null;
      }
      if (!image) image = context.createImageData(width, height);
      image.data.set(pixels);
      context.putImageData(image, 0, 0);
    },
    // The console bell: a square wave of 850 Hz for a quarter of a second.
    bell() {
      if (!audio || audio.state !== 'running') return;
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 850;
      volume.gain.value = 0.08;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.25);
    },
    sleep(ms) {
      return new Promise((resolve) => {
        if (ms <= 0) {
          turnWaiters.push(resolve);
          turn.port2.postMessage(0);
          return;
        }
        const timer = setTimeout(wake, ms);
        function wake() {
          clearTimeout(timer);
          wakeSleeper = null;
          resolve();
        }
        wakeSleeper = wake;
      });
    },
    wake() {
      if (wakeSleeper) wakeSleeper();
    },
    visible() {
      return new Promise((resolve) => (document.hidden ? visibleWaiters.push(resolve) : resolve()));
    },
    ended(line) {
      document.getElementById('end-line').textContent = line;
      document.getElementById('end').hidden = false;
      document.getElementById('again').focus();
    },
  };
})();
