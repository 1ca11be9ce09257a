// What reading a PNG takes, for the page's build (its icons) and its tests (korvel-replay's
// shots): the file's chunks, and the pixels of its image data with each row's filter undone.
export const kSignature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

// The chunks of `png` in order, each its type and its data.
export function chunks(png) {
  if (!png.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG');
  const found = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    found.push({type: png.toString('latin1', at + 4, at + 8), data: png.subarray(at + 8, at + 8 + length)});
    at += 12 + length;
  }
  return found;
}

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The bytes of an image of `bytesPerPixel` bytes a pixel, from its inflated image data, each
// row's filter undone.
export function unfilter(filtered, width, height, bytesPerPixel) {
  const stride = width * bytesPerPixel, out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = filtered[y * (stride + 1)], row = filtered.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= bytesPerPixel ? out[y * stride + x - bytesPerPixel] : 0;
      const up = y > 0 ? out[(y - 1) * stride + x] : 0;
      const upLeft = x >= bytesPerPixel && y > 0 ? out[(y - 1) * stride + x - bytesPerPixel] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      if (predicted === undefined) throw new Error(`PNG filter ${filter} unknown`);
      out[y * stride + x] = (row[x] + predicted) & 0xff;
    }
  }
  return out;
}
