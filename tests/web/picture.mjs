// The README's pictures of the page in the browser, on the workbench after a reading of
// Yellow, Violet, Red, Gold: docs/web.png on a desktop, clicked with the mouse, and
// docs/phone.png on a phone held upright, its colour buttons tapped, with the readout.
import {join} from 'node:path';

import {openBrowser, repo, serve} from './support.mjs';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const kRows = [141, 189, 109, 237];  // the cursor rows of the four colours
const kColours = ['Yellow', 'Violet', 'Red', 'Gold'];

async function picture(device, file, pick) {
  const browser = await openBrowser(device);
  try {
    const {page} = browser;
    await page.goto(server.url);
    await sleep(1000);
    await pick(page, null);
    await sleep(3500);
    const box = await page.locator('#screen').boundingBox();
    for (const [k, row] of kRows.entries()) {
      await pick(page, {x: box.x + 300 * (box.width / 640), y: box.y + (row + 0.5) * (box.height / 480), colour: kColours[k]});
      await sleep(600);
    }
    await page.screenshot({path: join(repo, 'docs', file)});
  } finally {
    await browser.close();
  }
}

const server = await serve();
try {
  await picture({viewport: {width: 960, height: 600}}, 'web.png', async (page, at) => {
    if (!at) return page.keyboard.press('x');
    await page.mouse.move(at.x, at.y);
    await page.mouse.click(at.x, at.y);
  });
  await picture({viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true}, 'phone.png', async (page, at) => {
    await page.getByRole('button', {name: at ? at.colour : 'Start', exact: true}).tap();
  });
} finally {
  server.close();
}
