// Reads the 8-bit indexed PNG files that korvel-replay writes, into RGBA through their palette.
import {readFileSync} from 'node:fs';
import {inflateSync} from 'node:zlib';

import {chunks, unfilter} from '../../tools/web/png.mjs';

export function readIndexedPng(file) {
  const found = chunks(readFileSync(file));
  const header = found.find((c) => c.type === 'IHDR')?.data;
  const palette = found.find((c) => c.type === 'PLTE')?.data;
  if (!header || header[8] !== 8 || header[9] !== 3 || header[12] !== 0) throw new Error(`${file}: not an 8-bit indexed PNG`);
  if (!palette) throw new Error(`${file}: no palette`);
  const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
  const indices = unfilter(inflateSync(Buffer.concat(found.filter((c) => c.type === 'IDAT').map((c) => c.data))), width, height, 1);
  const rgba = Buffer.alloc(width * height * 4);
  indices.forEach((index, i) => {
    palette.copy(rgba, i * 4, index * 3, index * 3 + 3);
    rgba[i * 4 + 3] = 255;
  });
  return {width, height, rgba};
}
