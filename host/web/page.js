// The page around the program: the canvas and its size, the keys, pointer and buttons that
// reach the PC, the bell, full screen, the offline cache, a recording opened and played, and
// the end line. The program calls
// into korvelPage from host/web/page.cpp; the page calls the program's korvel_* functions
// with the numbers of contract.js (kScreens, kModifiers, kPlayControls, kColourEntries), which
// the build writes from host/web/page_contract.h and puts in front of this script.
var korvelPage = (function () {
  'use strict';
  const kTapSlop = 12;  // CSS pixels a finger may move and still tap
  const canvas = document.getElementById('screen');
  const display = document.getElementById('display');
  const context = canvas.getContext('2d', {alpha: false});
  let paintWanted = false;  // an animation frame is asked for
  let audio = null;  // made at the page's first user gesture: browsers allow sound only then
  let audioStarts = false;  // the browser has let it run
  let tonesSounding = 0;
  let ready = false;  // the program's functions can be called
  let running = false;  // from the program's start to its end
  let playing = false;  // a recording plays in place of the page's input
  let visibleWaiters = [];
  let wakeSleeper = null;  // ends the program's present sleep
  const turn = new MessageChannel();  // a turn of the event loop without a timer's delay
  let turnWaiters = [];
  turn.port1.onmessage = () => {
    const waiters = turnWaiters;
    turnWaiters = [];
    waiters.forEach((resolve) => resolve());
  };

  // The picture takes the largest area of the picture's shape that fits, in whole device
  // pixels; the canvas then gets one pixel for each device pixel it covers (fitBackingStore).
  function fit() {
    if (!ready) return;
    const ratio = devicePixelRatio;
    const shape = [Module._korvel_picture_width(), Module._korvel_picture_height()];
    const room = display.getBoundingClientRect();
    const width = Math.floor(Math.min(room.width * ratio, (room.height * ratio * shape[0]) / shape[1]));
    const height = Math.min(Math.floor(room.height * ratio), Math.round((width * shape[1]) / shape[0]));
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
  }

  // The canvas's pixels are the device pixels it covers, as the browser lays it out: the
  // program scales the picture to them, so that the browser draws them one to one. The
  // browser's own count is taken where it agrees with the pixel ratio (under Chromium's device
  // emulation it counts CSS pixels).
  function fitBackingStore(entry) {
    const ratio = devicePixelRatio;
    let width = Math.round(entry.contentRect.width * ratio), height = Math.round(entry.contentRect.height * ratio);
    const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (box && Math.abs(box.inlineSize - width) <= 1 && Math.abs(box.blockSize - height) <= 1) {
      width = box.inlineSize;
      height = box.blockSize;
    }
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    Module._korvel_resize(width, height);
  }

  // A new device pixel ratio (the page zoomed, the window moved to another screen) asks for a
  // new fit, and the next change after it again.
  function followPixelRatio() {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
      fit();
      followPixelRatio();
    }, {once: true});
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

  // Who gets a key going down: the program, or the browser (which then does with it what it
  // does on any page). The first row that matches decides. `both`: the program gets the key and
  // the browser acts on it too.
  //  keys                                      | where the focus is         | goes to
  //  any key                                   | a button or another control | browser
  //  with Ctrl, Alt or Meta (AltGr typing)     | the picture or nothing     | browser
  //  Tab, Shift+Tab; F5, F11, F12              | the picture or nothing     | browser
  //  Space, + and - while a recording plays     | the picture or nothing     | playback
  //  any other key while a recording plays     | the picture or nothing     | browser
  //  Escape                                    | the picture or nothing     | both
  //  any other key                             | the picture or nothing     | program
  // A control's own keys stay its own: Enter and Space press a focused button, and only that
  // button. The browser's chords (zoom, reload, find, the address bar, back), Tab's move of the
  // focus and the function keys of reload, full screen and the developer tools are never
  // taken. Escape is a key of the program's ("any key" on the title), and the browser's way
  // out of full screen, which no page can keep it from.
  const kKeyRules = [
    {goesTo: 'browser', matches: (e, focusOnPicture) => !focusOnPicture},
    {goesTo: 'browser', matches: (e) => (e.ctrlKey || e.altKey || e.metaKey) && !e.getModifierState('AltGraph')},
    {goesTo: 'browser', matches: (e) => ['Tab', 'F5', 'F11', 'F12'].includes(e.key)},
    {goesTo: 'playback', matches: (e) => playing && e.key in kPlayKeys},
    {goesTo: 'browser', matches: () => playing},
    {goesTo: 'both', matches: (e) => e.key === 'Escape'},
    {goesTo: 'program', matches: () => true},
  ];

  function keyGoesTo(e) {
    const focus = document.activeElement;
    const focusOnPicture = !focus || focus === canvas || focus === document.body;
    return kKeyRules.find((rule) => rule.matches(e, focusOnPicture)).goesTo;
  }

  function onKeyDown(e) {
    if (!running) return;
    const goesTo = keyGoesTo(e);
    if (goesTo === 'browser') return;
    if (goesTo === 'playback') {
      e.preventDefault();
      return playControl(kPlayKeys[e.key]);
    }
    const modifiers = (e.shiftKey ? kModifiers.shift : 0) | (e.ctrlKey ? kModifiers.ctrl : 0) | (e.altKey ? kModifiers.alt : 0);
    if (key(e.key, e.code, modifiers) && goesTo === 'program') e.preventDefault();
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
    } else if (Module._korvel_screen() === kScreens.title) {
      key('Enter', 'Enter');
    } else {
      pointerAt(done.first);
      click(0);
    }
  }

  function onPointerDown(e) {
    if (!running) return;
    e.preventDefault();  // no text selection, no emulated mouse events after a touch
    canvas.focus({preventScroll: true});  // which the default would have done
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
  const colours = document.getElementById('colours');
  const fullScreen = document.getElementById('full-screen');

  // A toggle of the page's: a class on the body, its button's state, kept for the next visit.
  function toggle(buttonId, className, storedAs, shownAtFirst) {
    const button = document.getElementById(buttonId);
    const show = (shown) => {
      document.body.classList.toggle(className, shown);
      button.setAttribute('aria-pressed', String(shown));
    };
    let stored = null;
    try {
      stored = localStorage.getItem(storedAs);
    } catch (e) {}
    show(stored === null ? shownAtFirst : stored === '1');
    button.addEventListener('click', () => {
      const shown = !document.body.classList.contains(className);
      show(shown);
      try {
        localStorage.setItem(storedAs, shown ? '1' : '0');
      } catch (e) {}
    });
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
    else if (button.dataset.entry) Module._korvel_pick(Number(button.dataset.entry));
  }

  // --- What the screen says ------------------------------------------------------------

  const readout = document.getElementById('readout');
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

  function readoutChanged(screenShown, text) {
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
  function showColourList(text) {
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

  // --- A recording played -----------------------------------------------------------------

  // The program's controls of the recording playing: Space pauses and goes on, + and - play
  // faster and slower; the buttons give Stop too.
  const kPlayKeys = {' ': kPlayControls.pauseOrGoOn, '+': kPlayControls.faster, '-': kPlayControls.slower};
  const playback = document.getElementById('playback');
  const playState = document.getElementById('play-state');
  const recordingProblem = document.getElementById('recording-problem');
  const recordingFile = document.getElementById('recording-file');
  let recordingBytes = null;  // of the file opened last, until the program has copied them
  let recordingWaiters = [];

  function playControl(control) {
    Module._korvel_play_control(control);
  }

  // The program checks the file whole: a bad one it refuses with korvel-replay's message, and
  // nothing runs; a good one plays in place of whatever ran.
  async function openRecording(file) {
    if (!ready || !file) return;
    recordingBytes = new Uint8Array(await file.arrayBuffer());
    recordingProblem.hidden = true;
    Module.ccall('korvel_open_recording', null, ['string', 'number'], [file.name, recordingBytes.length]);
    recordingBytes = null;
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

  // --- When the program cannot start ---------------------------------------------------

  const kServe = 'python3 -m http.server -d build/web/site';

  function showProblem(what) {
    const problem = document.getElementById('problem');
    problem.replaceChildren(`${what} Serve the page's folder with a web server and open it from there, for example: `);
    problem.appendChild(document.createElement('code')).textContent = kServe;
    problem.append(', then http://127.0.0.1:8000/.');
    problem.hidden = false;
    canvas.setAttribute('aria-label', 'KORVEL could not start');
  }

  function startProblem() {
    if (location.protocol === 'file:')
      return 'KORVEL cannot start from a file opened on disk: browsers fetch its program (korvel.wasm) only from a web server.';
    if (typeof WebAssembly !== 'object') return 'KORVEL cannot start: this browser runs no WebAssembly.';
    return null;
  }

  // --- Set-up ---------------------------------------------------------------------------

  const touchScreen = matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  document.body.classList.toggle('touch', touchScreen);
  toggle('show-controls', 'controls', 'korvel-show-controls', touchScreen);
  toggle('show-readout', 'readout', 'korvel-show-readout', touchScreen && matchMedia('(orientation: portrait)').matches);
  fullScreen.hidden = !document.fullscreenEnabled;
  document.addEventListener('fullscreenchange', () => fullScreen.setAttribute('aria-pressed', String(Boolean(document.fullscreenElement))));
  controls.addEventListener('click', onControl);
  colours.addEventListener('click', onControl);
  document.getElementById('again').addEventListener('click', () => location.reload());
  document.getElementById('open-recording').addEventListener('click', () => recordingFile.click());
  recordingFile.addEventListener('change', () => {
    openRecording(recordingFile.files[0]);
    recordingFile.value = '';  // the same file opened again is a change too
  });
  playback.addEventListener('click', onPlayButton);
  document.addEventListener('dragover', onDragOver);
  document.addEventListener('drop', onDrop);

  const problem = startProblem();
  if (problem) showProblem(problem);
  Module.onAbort = () => ready || problem || showProblem('KORVEL could not start its program (korvel.wasm).');
  Module.onRuntimeInitialized = () => {
    ready = running = true;
    fit();
  };
  new ResizeObserver(fit).observe(display);
  new ResizeObserver((entries) => ready && fitBackingStore(entries[0])).observe(canvas, {box: 'device-pixel-content-box'});
  followPixelRatio();
  canvas.focus({preventScroll: true, focusVisible: false});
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
    // `rows` holds the canvas's rows from `top` on, RGBA, `width` pixels a row; only columns
    // `left` to `left + columns` of them changed, and only they go to the canvas.
    paint(rows, width, top, left, columns) {
      if (canvas.width !== width) return;  // a resize is under way: it paints the whole canvas
      const height = rows.length / (4 * width);
      context.putImageData(new ImageData(rows, width, height), 0, top, left, 0, columns, height);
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
    readout: readoutChanged,
    colourList: showColourList,
    // How the recording plays ("playing at 2x", "paused"); the first call says it plays.
    playState(state) {
      playing = running = true;
      playback.hidden = false;
      playState.textContent = `Recording ${state}`;
      playback.querySelector('[data-play="pauseOrGoOn"]').setAttribute('aria-pressed', String(state === 'paused'));
    },
    refuseRecording(message) {
      recordingProblem.textContent = message;
      recordingProblem.hidden = false;
    },
    recordingBytes(size) {
      return recordingBytes.subarray(0, size);
    },
    // Resolves once a recording has been opened and taken by the program.
    recordingTaken() {
      return new Promise((resolve) => recordingWaiters.push(resolve));
    },
    takeRecording() {
      document.getElementById('end').hidden = true;
      const waiters = recordingWaiters;
      recordingWaiters = [];
      waiters.forEach((resolve) => resolve());
    },
    ended(line) {
      running = playing = false;
      playback.hidden = true;
      document.querySelectorAll('.buttons button').forEach((button) => (button.disabled = button !== fullScreen));
      document.getElementById('end-line').textContent = line;
      document.getElementById('end').hidden = false;
      document.getElementById('again').focus();
    },
  };
})();
