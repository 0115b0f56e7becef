// Code page 936's table, made before the program's main runs
// (cp936_decoder.cpp): from the browser's own decoder, which gives glibc's
// table with what the build wrote down; else, in a browser whose decoder
// differs or that has none, downloaded: cp936.bin, the site's file. Built
// into every program that converts code page 936, ahead of emscripten's own
// code.

// Every two-byte code, each followed by a line break, decoded now, while
// the program downloads and compiles: the text as UTF-8, or null. The time
// it takes, and that of making the table from it, are in the page's
// performance timeline as "code page 936" (two measures).
var cp936Start = performance.now();
var cp936Text = (() => {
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
    return new TextEncoder().encode(new TextDecoder('gbk').decode(codes));
  } catch (e) {
    return null;
  } finally {
    performance.measure('code page 936', { start: cp936Start, end: performance.now() });
  }
})();

Module.preRun = [].concat(Module.preRun || [], () => {
  if (!Module._dorvessa_cp936_decoded) return;
  const text = cp936Text;
  cp936Text = null;
  if (text) {
    const start = performance.now();
    HEAPU8.set(text, Module._dorvessa_cp936_text(text.length));
    const decoded = Module._dorvessa_cp936_decoded(text.length);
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
