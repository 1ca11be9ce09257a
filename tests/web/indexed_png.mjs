// Reads the 8-bit indexed PNG files that korvel-replay writes, into RGBA through their palette.
import {readFileSync} from 'node:fs';
import {inflateSync} from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the per-row filters of an image of one byte a pixel.
function unfilter(data, width, height) {
  const out = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = data[y * (width + 1)];
    const row = data.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? out[y * width + x - 1] : 0;
      const up = y > 0 ? out[(y - 1) * width + x] : 0;
      const upLeft = x > 0 && y > 0 ? out[(y - 1) * width + x - 1] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      if (predicted === undefined) throw new Error(`PNG filter ${filter} unknown`);
      out[y * width + x] = (row[x] + predicted) & 0xff;
    }
  }
  return out;
}

export function readIndexedPng(file) {
  const png = readFileSync(file);
  let width = 0, height = 0, palette = null;
  const compressed = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) throw new Error(`${file}: not an 8-bit indexed PNG`);
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    at += 12 + length;
  }
  if (!palette) throw new Error(`${file}: no palette`);
  const indices = unfilter(inflateSync(Buffer.concat(compressed)), width, height);
  const rgba = Buffer.alloc(width * height * 4);
  indices.forEach((index, i) => {
    palette.copy(rgba, i * 4, index * 3, index * 3 + 3);
    rgba[i * 4 + 3] = 255;
  });
  return {width, height, rgba};
}
