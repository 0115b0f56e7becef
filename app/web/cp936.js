// Code page 936's table, made before the program's main runs
// (cp936_decoder.cpp): from the browser's own decoder, which gives glibc's
// table with what the build wrote down; else, in a browser whose decoder
// differs or that has none, downloaded: cp936.bin, the site's file. Built
// into every program that converts code page 936, ahead of emscripten's own
// code. This runs before the program's C++ runtime is set up, so it only
// writes into the table's own static room (no allocation).

// The character of every two-byte code, lead byte by trail byte, as the
// browser decodes it: 0 where the decoder gives anything but one character
// other than U+FFFD (each code is followed by a line break, so that a code
// that is none cannot take the next with it); null without a decoder.
// Decoded while the program downloads and compiles, sixteen lead bytes at
// a time, each part in a task of its own, so that no task of the page is
// long. The time it takes (the parts' own, not the time between them) and
// that of making glibc's table of it are in the page's performance
// timeline as "code page 936" (two measures).
var cp936Decoded;  // undefined while decoding, then the table or null
var cp936Waiting = [];
(() => {
  const leads = 126, trails = 191, part = 16;
  const table = new Uint16Array(leads * trails);
  let decoder = null;
  try {
    decoder = new TextDecoder('gbk');
  } catch (e) {
    // none: the table is downloaded
  }
  let first = 0, spent = 0;
  const begun = performance.now();
  const finish = (result) => {
    performance.measure('code page 936', { start: begun, duration: spent });
    cp936Decoded = result;
    for (const done of cp936Waiting.splice(0)) done(result);
  };
  const step = () => {
    const start = performance.now();
    try {
      const count = Math.min(part, leads - first);
      const codes = new Uint8Array(count * trails * 3);
      let n = 0;
      for (let lead = 0x81 + first; lead < 0x81 + first + count; ++lead) {
        for (let trail = 0x40; trail <= 0xfe; ++trail) {
          codes[n++] = lead;
          codes[n++] = trail;
          codes[n++] = 10;
        }
      }
      const text = decoder.decode(codes).split('\n');
      if (text.length !== count * trails + 1) throw new Error('codes merged');
      for (let i = 0; i < count * trails; ++i) {
        const ch = text[i];
        table[first * trails + i] = ch.length === 1 && ch !== '\ufffd' ? ch.charCodeAt(0) : 0;
      }
      first += count;
    } catch (e) {
      spent += performance.now() - start;
      finish(null);
      return;
    }
    spent += performance.now() - start;
    if (first < leads) setTimeout(step);
    else finish(table);
  };
  if (decoder) setTimeout(step);
  else finish(null);
})();

Module.preRun = [].concat(Module.preRun || [], () => {
  if (!Module._dorvessa_cp936_decoded) return;
  addRunDependency('cp936');
  const download = () => {
    const file = Module.locateFile ? Module.locateFile('cp936.bin', '') : 'cp936.bin';
    fetch(file)
      .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(`${file}: ${r.status}`))))
      .then((data) => {
        const room = Module._dorvessa_cp936_room(data.byteLength);
        if (room) HEAPU8.set(new Uint8Array(data), room);
        if (!room || !Module._dorvessa_cp936_loaded()) throw new Error(`${file} is not the table this program was built with`);
        removeRunDependency('cp936');
      })
      .catch((e) => abort(`code page 936: ${e.message}`));
  };
  const make = (table) => {
    if (table) {
      const start = performance.now();
      const room = Module._dorvessa_cp936_room(table.byteLength);
      if (room) HEAPU16.set(table, room >> 1);
      const decoded = room && Module._dorvessa_cp936_decoded();
      performance.measure('code page 936', { start, end: performance.now() });
      if (decoded) {
        removeRunDependency('cp936');
        return;
      }
    }
    download();
  };
  if (cp936Decoded === undefined) cp936Waiting.push(make);
  else make(cp936Decoded);
});
