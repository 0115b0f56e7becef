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
// Decoded in a task of its own while the program downloads and compiles,
// or at the latest before main. The time it takes, and that of making
// glibc's table of it, are in the page's performance timeline as "code
// page 936" (two measures).
function cp936Decode() {
  const start = performance.now();
  try {
    const codes = new Uint8Array(126 * 191 * 3);
    let n = 0;
    for (let lead = 0x81; lead <= 0xfe; ++lead) {
      for (let trail = 0x40; trail <= 0xfe; ++trail) {
        codes[n++] = lead;
        codes[n++] = trail;
        codes[n++] = 10;
      }
    }
    const text = new TextDecoder('gbk').decode(codes).split('\n');
    const table = new Uint16Array(126 * 191);
    if (text.length !== table.length + 1) return null;
    for (let i = 0; i < table.length; ++i) {
      const ch = text[i];
      table[i] = ch.length === 1 && ch !== '\ufffd' ? ch.charCodeAt(0) : 0;
    }
    return table;
  } catch (e) {
    return null;
  } finally {
    performance.measure('code page 936', { start, end: performance.now() });
  }
}
var cp936Decoded;
setTimeout(() => {
  if (cp936Decoded === undefined) cp936Decoded = cp936Decode();
});

Module.preRun = [].concat(Module.preRun || [], () => {
  if (!Module._dorvessa_cp936_decoded) return;
  const table = cp936Decoded === undefined ? cp936Decode() : cp936Decoded;
  cp936Decoded = null;
  if (table) {
    const start = performance.now();
    const room = Module._dorvessa_cp936_room(table.byteLength);
    if (room) HEAPU16.set(table, room >> 1);
    const decoded = room && Module._dorvessa_cp936_decoded();
    performance.measure('code page 936', { start, end: performance.now() });
    if (decoded) return;
  }
  const file = Module.locateFile ? Module.locateFile('cp936.bin', '') : 'cp936.bin';
  addRunDependency('cp936');
  fetch(file)
    .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(`${file}: ${r.status}`))))
    .then((data) => {
      const room = Module._dorvessa_cp936_room(data.byteLength);
      if (room) HEAPU8.set(new Uint8Array(data), room);
      if (!room || !Module._dorvessa_cp936_loaded()) throw new Error(`${file} is not the table this program was built with`);
      removeRunDependency('cp936');
    })
    .catch((e) => abort(`code page 936: ${e.message}`));
});
