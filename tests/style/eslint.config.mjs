// ESLint's recommended rules over the page's scripts and the browser test's. Run from the top
// of the tree by the ctest `eslint` (tests/style/eslint.sh).
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    // A failure that changes nothing is caught and let go: storage that the browser refuses,
    // a process that ended while it was read.
    rules: {
      'no-empty': ['error', {allowEmptyCatch: true}],
      'no-unused-vars': ['error', {caughtErrors: 'none'}],
    },
  },
  {
    // The page's modules, beside the Module of Emscripten's script, which they start.
    files: ['host/web/page/*.js'],
    languageOptions: {sourceType: 'module', globals: {...globals.browser, Module: 'readonly'}},
  },
  {
    // A classic script, run before the modules; korvelShowProblem is called from main.js.
    files: ['host/web/page/start.js'],
    languageOptions: {sourceType: 'script'},
    rules: {'no-unused-vars': ['error', {caughtErrors: 'none', varsIgnorePattern: '^korvelShowProblem$'}]},
  },
  {
    // A classic worker's script, which loads the program's with importScripts.
    files: ['host/web/page/film_worker.js'],
    languageOptions: {sourceType: 'script', globals: globals.worker},
  },
  {
    files: ['host/web/service_worker.js'],
    languageOptions: {sourceType: 'script', globals: globals.serviceworker},
  },
  {
    // The page's build tools, Node programs.
    files: ['tools/web/*.mjs'],
    languageOptions: {sourceType: 'module', globals: globals.node},
  },
  {
    // Node programs, some of whose functions run in the page, beside its Module.
    files: ['tests/web/*.mjs'],
    languageOptions: {sourceType: 'module', globals: {...globals.node, ...globals.browser, Module: 'readonly'}},
  },
];
