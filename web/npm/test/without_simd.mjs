// Loaded with node --import: the engine, as the package's loader sees it,
// has no WebAssembly SIMD, so the package takes its module without SIMD.
// Node itself still runs SIMD; that the module uses none is checked apart
// (loader.test.mjs).
WebAssembly.validate = () => false;
