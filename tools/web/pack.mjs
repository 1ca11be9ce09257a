// Makes the web page's scripts as small as they go, for tools/build-web.sh: the page's modules
// joined into one (esbuild), and each script minified, its names shortened (terser).
//   node tools/web/pack.mjs page PROGRAM_DIR SITE   writes into SITE korvel.js (Emscripten's
//       script, from PROGRAM_DIR), main.js (host/web/page/main.js with every module it imports,
//       PROGRAM_DIR's contract.js among them) and film_worker.js, and minifies SITE's
//       index.html with start.js in it
//   node tools/web/pack.mjs script FILE   minifies the classic script FILE in place (sw.js)
import {readFileSync, writeFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {build} from 'esbuild';
import {minify} from 'terser';

const kPage = join(dirname(fileURLToPath(import.meta.url)), '../../host/web/page');
// Two passes of terser's compressor take a little more than one does. Each call gets its own
// options: terser writes into them (korvel.js's `toplevel` would otherwise reach the others).
const compressOptions = () => ({passes: 2});

// The page's modules as one module, contract.js taken from the build, which writes it.
async function joinedModules(programDir) {
  const contract = {
    name: 'contract',
    setup: (on) => on.onResolve({filter: /^\.\/contract\.js$/}, () => ({path: resolve(programDir, 'contract.js')})),
  };
  const result = await build({entryPoints: [join(kPage, 'main.js')], bundle: true, format: 'esm', write: false,
                              plugins: [contract], logLevel: 'error'});
  return result.outputFiles[0].text;
}

// A classic script keeps its top-level names, which other scripts see; a module has none that
// others see.
const minified = async (code, options) => (await minify(code, {compress: compressOptions(), ...options})).code;
const minifiedScript = (code) => minified(code, {mangle: true});
const minifiedModule = (code) => minified(code, {module: true, mangle: true});
// Emscripten's script: every top-level name is its own but Module, through which the page
// and the film's worker hand the program their callbacks and call its functions.
const minifiedProgram = (code) => minified(code, {toplevel: true, mangle: {reserved: ['Module']}});

// The page's style sheet without its comments and the spaces that mean nothing: none is
// needed around braces, semicolons and commas, nor after a colon (a selector's colon has none).
const minifiedStyle = (css) =>
  css.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\s+/g, ' ').replace(/ ?([{};,]) ?/g, '$1').replace(/: /g, ':')
    .replace(/;}/g, '}').trim();

// The page's HTML without its comments, its style sheet minified, and each run of spaces one
// space or line break: the page holds no preformatted text.
function minifiedHtml(html) {
  const styled = html.replace(/<!--[\s\S]*?-->/g, '').replace(/<style>([\s\S]*?)<\/style>/, (_, css) => `<style>${minifiedStyle(css)}</style>`);
  return styled.replace(/\s+/g, (spaces) => (spaces.includes('\n') ? '\n' : ' '));
}

const kStartScript = '<script src="start.js"></script>';

async function packPage(programDir, site) {
  const read = (file) => readFileSync(file, 'utf8');
  const outputs = [
    ['korvel.js', minifiedProgram(read(join(programDir, 'korvel.js')))],
    ['main.js', minifiedModule(await joinedModules(programDir))],
    ['film_worker.js', minifiedScript(read(join(kPage, 'film_worker.js')))],
  ];
  for (const [name, code] of outputs) writeFileSync(join(site, name), await code);
  // start.js goes into the page itself: the parser need not wait for one more file before it
  // runs the page's module, and a page opened from disk runs it all the same.
  const index = join(site, 'index.html');
  const html = minifiedHtml(read(index));
  if (!html.includes(kStartScript)) throw new Error(`pack: ${index} has no ${kStartScript}`);
  const start = await minifiedScript(read(join(kPage, 'start.js')));
  writeFileSync(index, html.replace(kStartScript, () => `<script>${start}</script>`));
}

const [command, ...args] = process.argv.slice(2);
if (command === 'page' && args.length === 2) {
  await packPage(...args);
} else if (command === 'script' && args.length === 1) {
  writeFileSync(args[0], await minifiedScript(readFileSync(args[0], 'utf8')));
} else {
  console.error('usage: node tools/web/pack.mjs page PROGRAM_DIR SITE | script FILE');
  process.exit(2);
}
