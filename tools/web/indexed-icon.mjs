// Rewrites an RGBA PNG (rsvg-convert's drawing of the app's icon) as an indexed-colour PNG:
// the icon has a few flat colours and their anti-aliased edges, so a palette of at most 256
// colours holds it whole or nearly so, in a third of the bytes or less. Where the picture has
// more colours than that, the rarest (edge pixels) take the nearest colour kept.
//   node tools/web/indexed-icon.mjs PNG   (rewrites PNG in place)
import {readFileSync, writeFileSync} from 'node:fs';
import {deflateSync, inflateSync} from 'node:zlib';

import {chunks, kSignature, unfilter} from './png.mjs';

const kMostColours = 256;
const kRgba = 6;  // the colour type of 8-bit RGBA
const kIndexed = 3;

const kCrcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = kCrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// The pixels of a non-interlaced 8-bit RGBA PNG, each row's filter undone.
function readRgba(png) {
  const found = chunks(png);
  const header = found.find((c) => c.type === 'IHDR').data;
  const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
  if (header[8] !== 8 || header[9] !== kRgba || header[12] !== 0) throw new Error('not a non-interlaced 8-bit RGBA PNG');
  const filtered = inflateSync(Buffer.concat(found.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  return {width, height, pixels: unfilter(filtered, width, height, 4)};
}

// The colours to keep, most used first, the transparent ones ahead of the opaque ones so that
// the tRNS chunk ends at the last of them.
function palette(pixels) {
  const uses = new Map();
  for (let i = 0; i < pixels.length; i += 4) {
    const colour = pixels.readUInt32BE(i);
    uses.set(colour, (uses.get(colour) || 0) + 1);
  }
  const kept = [...uses.keys()].sort((a, b) => uses.get(b) - uses.get(a)).slice(0, kMostColours);
  return kept.sort((a, b) => (a & 0xff) - (b & 0xff) || b - a);
}

// The distance of two colours as they show over any background: their channels weighted by
// their opacity.
function distance(a, b) {
  const alphaA = a & 0xff, alphaB = b & 0xff;
  let sum = (alphaA - alphaB) ** 2;
  for (const shift of [24, 16, 8]) sum += (((a >>> shift) & 0xff) * alphaA - ((b >>> shift) & 0xff) * alphaB) ** 2 / 65025;
  return sum;
}

function indexes(pixels, colours) {
  const index = new Map(colours.map((colour, i) => [colour, i]));
  const nearest = (colour) => {
    let best = 0;
    for (let i = 1; i < colours.length; ++i) if (distance(colour, colours[i]) < distance(colour, colours[best])) best = i;
    index.set(colour, best);
    return best;
  };
  const out = Buffer.alloc(pixels.length / 4);
  for (let i = 0; i < out.length; ++i) {
    const colour = pixels.readUInt32BE(i * 4);
    out[i] = index.has(colour) ? index.get(colour) : nearest(colour);
  }
  return out;
}

// Rows unfiltered: a palette's indexes predict each other badly, and runs of one index
// compress best as they are.
function writeIndexed({width, height, pixels}) {
  const colours = palette(pixels);
  const indexed = indexes(pixels, colours);
  const rows = Buffer.alloc(height * (width + 1));
  for (let y = 0; y < height; ++y) indexed.copy(rows, y * (width + 1) + 1, y * width, (y + 1) * width);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, kIndexed, 0, 0, 0], 8);
  const rgb = Buffer.from(colours.flatMap((c) => [c >>> 24, (c >>> 16) & 0xff, (c >>> 8) & 0xff]));
  const alphas = Buffer.from(colours.map((c) => c & 0xff).filter((alpha) => alpha < 0xff));
  return Buffer.concat([kSignature, chunk('IHDR', header), chunk('PLTE', rgb),
                        ...(alphas.length ? [chunk('tRNS', alphas)] : []),
                        chunk('IDAT', deflateSync(rows, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}

if (process.argv.length !== 3) {
  console.error('usage: node tools/web/indexed-icon.mjs PNG');
  process.exit(2);
}
const file = process.argv[2];
writeFileSync(file, writeIndexed(readRgba(readFileSync(file))));
