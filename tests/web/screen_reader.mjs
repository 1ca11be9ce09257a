// node screen_reader.mjs URL DEBUG-FILE: headed Chromium on the page at URL, read by the Orca
// that writes DEBUG-FILE (tests/web/screen_reader_session.sh starts both): Enter, Enter, 4, 7,
// 2, G, then Q and Q, each key once Orca has spoken the page's answer to the one before.
import {chromium} from 'playwright-core';

import {spokenByOrca} from './orca_speech.mjs';
import {chromiumPath} from './support.mjs';
import {waitUntil} from './wait.mjs';

const [url, debugFile] = process.argv.slice(2);

// Each key, and how the page's announcement of its answer begins.
const kSteps = [
  [null, 'A resistor colour code reader for VGA'],
  ['Enter', 'A mouse with 2 buttons was detected.'],
  ['Enter', '1st Significant Color =.'],
  ['4', '1st Significant Color = Yellow (4)'],
  ['7', '2nd Significant Color = Violet (7)'],
  ['2', 'Multiplier Color = Red (times 100)'],
  ['G', 'Tolerance Color = Gold'],
  ['q', '"MIRADEN  FANTASY"'],
  ['q', 'KORVEL has ended.'],
];

const browser = await chromium.launch({executablePath: chromiumPath(), headless: false,
                                       args: ['--force-renderer-accessibility', '--no-first-run', '--disable-gpu']});
try {
  const page = await browser.newPage();
  await page.goto(url);
  for (const [key, start] of kSteps) {
    if (key) await page.keyboard.press(key);
    await page.waitForFunction((words) => document.getElementById('announcer').textContent.startsWith(words), start,
                               {timeout: 20000});
    const words = start.replace(/\s+/g, ' ');  // as Orca speaks it
    if (!(await waitUntil(() => spokenByOrca(debugFile).some((utterance) => utterance.startsWith(words)), 60000)))
      throw new Error(`Orca did not speak "${words}"`);
  }
} finally {
  await browser.close();
}
