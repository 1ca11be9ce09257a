// docs/web.png: the page in the browser, on the workbench after a reading of
// Yellow, Violet, Red, Gold.
import {join} from 'node:path';

import {openBrowser, repo, serve} from './support.mjs';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const server = await serve();
const browser = await openBrowser({width: 960, height: 600});
try {
  const {page} = browser;
  await page.goto(server.url);
  await sleep(1000);
  await page.keyboard.press('x');
  await sleep(3500);
  const box = await page.locator('#screen').boundingBox();
  for (const row of [141, 189, 109, 237]) {  // the cursor rows of the four colours
    await page.mouse.move(box.x + 300 * (box.width / 640), box.y + (row + 0.5) * (box.height / 480));
    await page.mouse.click(box.x + 300 * (box.width / 640), box.y + (row + 0.5) * (box.height / 480));
    await sleep(600);
  }
  await page.screenshot({path: join(repo, 'docs/web.png')});
} finally {
  await browser.close();
  server.close();
}
