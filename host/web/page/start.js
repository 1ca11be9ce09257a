// Why KORVEL cannot start, said before anything else runs: a classic script, as a page
// opened from disk loads no modules. korvelShowProblem says it for the modules too.
'use strict';
const kServe = 'python3 -m http.server -d build/web/site';

function korvelShowProblem(what) {
  const problem = document.getElementById('problem');
  problem.replaceChildren(`${what} Serve the page's folder with a web server and open it from there, for example: `);
  problem.appendChild(document.createElement('code')).textContent = kServe;
  problem.append(', then http://127.0.0.1:8000/.');
  problem.hidden = false;
  document.getElementById('screen').setAttribute('aria-label', 'KORVEL could not start');
}

function startProblem() {
  if (location.protocol === 'file:')
    return 'KORVEL cannot start from a file opened on disk: browsers fetch its program (korvel.wasm) only from a web server.';
  if (typeof WebAssembly !== 'object') return 'KORVEL cannot start: this browser runs no WebAssembly.';
  return null;
}

{
  const problem = startProblem();
  if (problem) korvelShowProblem(problem);
}
