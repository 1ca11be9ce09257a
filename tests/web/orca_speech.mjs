// What Orca sent to speech, as its debug file (--debug-file) notes it: an utterance a line.
import {readFileSync} from 'node:fs';

export function spokenByOrca(debugFile) {
  return [...readFileSync(debugFile, 'utf8').matchAll(/SPEECH OUTPUT: '(.*)'\{/g)].map((m) => m[1]);
}
