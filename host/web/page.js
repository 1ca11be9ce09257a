// The page around the program: the canvas and its size, the keys, pointer and buttons that
// reach the PC, the bell, full screen, the offline cache and the end line. The program calls
// into korvelPage from host/web/page.cpp; the page calls the program's korvel_* functions.
var korvelPage = (function () {
  'use strict';
  const kBase = [640, 480];  // every mode is shown at 4:3, a whole multiple of this if it fits
  const kTitleWidth = 320;   // the title's mode, the only one 320 pixels wide
  const kTapSlop = 12;       // CSS pixels a finger may move and still tap
  const canvas = document.getElementById('screen');
  const display = document.getElementById('display');
  const context = canvas.getContext('2d', {alpha: false});
  let image = null;  // the frame as the canvas shows it
  let paintWanted = false;  // an animation frame is asked for
  let audio = null;  // made at the page's first user gesture: browsers allow sound only then
  let audioStarts = false;  // the browser has let it run
  let tonesSounding = 0;
  let running = false;  // from the program's start to its end, the page's keys are its own
  let visibleWaiters = [];
  let wakeSleeper = null;  // ends the program's present sleep
  const turn = new MessageChannel();  // a turn of the event loop without a timer's delay
  let turnWaiters = [];
  turn.port1.onmessage = () => {
    const waiters = turnWaiters;
    turnWaiters = [];
    waiters.forEach((resolve) => resolve());
  };

  // The largest 4:3 picture that fits: a whole multiple of 640 x 480, or below that a smooth fit.
  function fit() {
    const fits = Math.min(display.clientWidth / kBase[0], display.clientHeight / kBase[1]);
    const scale = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.width = kBase[0] * scale + 'px';
    canvas.style.height = kBase[1] * scale + 'px';
  }

  // A running audio context renders silence without end, which costs a browser about as much
  // CPU as painting the workbench: it runs only while the bell sounds. Each gesture resumes
  // it once, as browsers let sound start only in a gesture, and then lets it rest.
  function unlockAudio() {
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

  // --- Input to the program -------------------------------------------------------------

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

  // Controls that take text keep their keys; everywhere else the keys are the program's.
  function takesText(target) {
    if (!(target instanceof Element)) return false;
    if (target.isContentEditable || target.tagName === 'TEXTAREA' || target.tagName === 'SELECT') return true;
    return target.tagName === 'INPUT' && !['button', 'checkbox', 'radio', 'range', 'reset', 'submit'].includes(target.type);
  }

  function onKeyDown(e) {
    if (!running || e.metaKey || takesText(e.target)) return;  // the system's and the browser's own shortcuts
    if (key(e.key, e.code, (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0))) e.preventDefault();
  }

  // Mouse and pen: the pointer moves the cursor, and its buttons are the driver's left (DOM
  // bit 1) and right (DOM bit 2). Pointer events report a second button going down or up as a
  // move, so every event hands on whatever changed in `buttons`.
  // (Emscripten's optimizer of this Debian release cannot read destructuring in a for loop.)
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
    if (done.moved || !running) return;
    if (done.fingers >= 2) {
      click(1);
    } else if (canvas.width === kTitleWidth) {
      key('Enter', 'Enter');
    } else {
      pointerAt(done.first);
      click(0);
    }
  }

  function onPointerDown(e) {
    if (!running) return;
    e.preventDefault();  // no text selection, no emulated mouse events after a touch
    unlockAudio();
    canvas.setPointerCapture(e.pointerId);
    if (e.pointerType === 'touch') return touchDown(e);
    pointerAt(e);
    holdButtons(e.buttons);
  }

  function onPointerMove(e) {
    if (!running) return;
    if (e.pointerType === 'touch') return touchMove(e);
    pointerAt(e);
    holdButtons(e.buttons);
  }

  function onPointerUp(e) {
    if (!running) return;
    if (e.pointerType === 'touch') return touchUp(e, e.type === 'pointercancel');
    holdButtons(e.type === 'pointercancel' ? 0 : e.buttons);
  }

  // --- Buttons around the canvas --------------------------------------------------------

  const controls = document.getElementById('controls');
  const fullScreen = document.getElementById('full-screen');
  const showControls = document.getElementById('show-controls');
  const kShowControls = 'korvel-show-controls';

  function setControlsShown(shown) {
    document.body.classList.toggle('controls', shown);
    showControls.setAttribute('aria-pressed', String(shown));
  }

  async function toggleFullScreen() {
    try {
      if (document.fullscreenElement) return await document.exitFullscreen();
      await document.documentElement.requestFullscreen({navigationUI: 'hide'});
      await screen.orientation.lock('landscape');
    } catch (e) {
      // Full screen or the orientation lock refused: the page stays as it is.
    }
  }

  function onControl(e) {
    const button = e.target.closest('button');
    if (!button) return;
    if (button === fullScreen) return toggleFullScreen();  // at the end too, when it alone stays enabled
    if (!running) return;
    unlockAudio();
    if (button.dataset.key) key(button.dataset.key, button.dataset.code);
    else if ('rightClick' in button.dataset) click(1);
  }

  // --- Set-up ---------------------------------------------------------------------------

  const touchScreen = matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  document.body.classList.toggle('touch', touchScreen);
  let stored = null;
  try {
    stored = localStorage.getItem(kShowControls);
  } catch (e) {}
  setControlsShown(stored === null ? touchScreen : stored === '1');
  showControls.addEventListener('click', () => {
    const shown = !document.body.classList.contains('controls');
    setControlsShown(shown);
    try {
      localStorage.setItem(kShowControls, shown ? '1' : '0');
    } catch (e) {}
  });
  fullScreen.hidden = !document.fullscreenEnabled;
  document.addEventListener('fullscreenchange', () => fullScreen.setAttribute('aria-pressed', String(Boolean(document.fullscreenElement))));
  controls.addEventListener('click', onControl);
  document.getElementById('again').addEventListener('click', () => location.reload());

  Module.onRuntimeInitialized = () => (running = true);
  new ResizeObserver(fit).observe(display);
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keydown', unlockAudio, {capture: true});
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointermove', onPointerMove);
  canvas.addEventListener('pointerup', onPointerUp);
  canvas.addEventListener('pointercancel', onPointerUp);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());  // the right button is the program's
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) return;
    const waiters = visibleWaiters;
    visibleWaiters = [];
    waiters.forEach((resolve) => resolve());
  });
  fit();

  // The service worker keeps the page's files for use offline. When a new build's worker
  // takes over from an old one, the page reloads once, so that it is the new build that runs.
  if ('serviceWorker' in navigator) {
    const updating = Boolean(navigator.serviceWorker.controller);
    navigator.serviceWorker.addEventListener('controllerchange', () => updating && location.reload());
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
  }

  return {
    requestPaint() {
      if (paintWanted) return;
      paintWanted = true;
      requestAnimationFrame(() => {
        paintWanted = false;
        Module._korvel_paint();
      });
    },
    // `rows` holds rows `top` to `bottom` of the frame; the image keeps the others as painted.
    paint(rows, width, height, top, bottom) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = null;
      }
      if (!image) image = context.createImageData(width, height);
      image.data.set(rows, top * width * 4);
      context.putImageData(image, 0, 0, 0, top, width, bottom - top);
    },
    // The console bell: a square wave of `hz` for `seconds`, at `level` of full scale.
    bell(hz, seconds, level) {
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
      running = false;
      controls.querySelectorAll('button').forEach((button) => (button.disabled = button !== fullScreen));
      document.getElementById('end-line').textContent = line;
      document.getElementById('end').hidden = false;
      document.getElementById('again').focus();
    },
  };
})();
