// What both pages share of the library compiled to WebAssembly: loading it,
// and calling an entry point of its glue.

// The texts go in one block from malloc with their sizes beside it, never on
// the module's small stack, so that a text of any length, a NUL in it too,
// reaches the glue whole; then further arguments; the JSON handed back is
// read and freed.
'use strict';

function callGlue(core, name, texts, types = [], args = []) {
  const encoded = texts.map((text) => new TextEncoder().encode(text));
  const size = encoded.reduce((sum, bytes) => sum + bytes.length, 0);
  const bytes = core._malloc(Math.max(size, 1));
  const sizes = core._malloc(4 * encoded.length);
  try {
    if (!bytes || !sizes) throw new Error('the text does not fit in the memory of the library');
    let at = bytes;
    encoded.forEach((text, i) => {
      core.HEAPU8.set(text, at);
      at += text.length;
      core.HEAPU32[sizes / 4 + i] = text.length;
    });
    const pointer = core.ccall(name, 'number', ['number', 'number'].concat(types), [bytes, sizes].concat(args));
    if (!pointer) throw new Error('the answer does not fit in the memory of the library');
    const text = core.UTF8ToString(pointer);
    core._free(pointer);
    return JSON.parse(text);
  } finally {
    core._free(sizes);
    core._free(bytes);
  }
}

// A module with the newest SIMD instruction the kernel uses: an engine that
// validates it takes the SIMD module, any other the module without SIMD (it
// would refuse the SIMD one whole).
const WASM_SIMD_PROBE = new Uint8Array([@VIEWING_WASM_SIMD_PROBE@]);

// The module's script for this engine, added to the page (the body names
// it, for the tests), then its factory.
function loadCore() {
  if (typeof WebAssembly !== 'object') {
    return Promise.reject(new Error('this browser has no WebAssembly'));
  }
  const file = WebAssembly.validate(WASM_SIMD_PROBE) ? 'viewframe-core.js' : 'viewframe-core-no-simd.js';
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = file;
    script.onload = resolve;
    script.onerror = () => reject(new Error(file + ' did not load'));
    document.body.dataset.core = file;
    document.head.appendChild(script);
  }).then(() => createViewframe());
}

// Loads the module once, then starts the page with it; the page's status
// line says what failed, or goes, and the body is marked ready for the
// tests.
function startWithGlue(start) {
  const status = document.getElementById('status');
  loadCore().then((core) => {
    try {
      start(core);
    } catch (error) {
      status.textContent = 'The library failed: ' + error;
      return;
    }
    status.textContent = '';
    status.hidden = true;
    document.body.dataset.ready = 'true';
  }, (error) => {
    status.textContent = 'The library could not be loaded: ' + error;
  });
}
