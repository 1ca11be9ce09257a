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
    // Put before Emscripten's own code (--pre-js): a script that shares its Module.
    // korvelPage is called from the program's side (page.cpp). The k* objects come before it,
    // from the contract.js that the build writes (host/web/page_contract.h).
    files: ['host/web/page.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {...globals.browser, Module: 'writable', kScreens: 'readonly', kModifiers: 'readonly',
                kPlayControls: 'readonly', kColourEntries: 'readonly'},
    },
    rules: {'no-unused-vars': ['error', {caughtErrors: 'none', varsIgnorePattern: '^korvelPage$'}]},
  },
  {
    files: ['host/web/service_worker.js'],
    languageOptions: {sourceType: 'script', globals: globals.serviceworker},
  },
  {
    // Node programs, some of whose functions run in the page, beside its Module.
    files: ['tests/web/*.mjs'],
    languageOptions: {sourceType: 'module', globals: {...globals.node, ...globals.browser, Module: 'readonly'}},
  },
];
