// The package's choice between its two modules: with WebAssembly SIMD where
// the engine validates it, else the module without SIMD, which must then
// hold no SIMD instruction at all and give the same bits.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { test } from "node:test";
import assert from "node:assert/strict";

import { packageDir, viewing } from "./where.mjs";

const withoutSimd = fileURLToPath(new URL("./without_simd.mjs", import.meta.url));
const casesTest = fileURLToPath(new URL("./cases.test.mjs", import.meta.url));

const importedSimd = (preload) =>
  execFileSync(process.execPath, [...preload, "--input-type=module", "-e",
    `const v = await import(${JSON.stringify(join(packageDir, "index.js"))}); process.stdout.write(String(v.WASM_SIMD));`],
  { encoding: "utf8" });

test("the module each engine takes", () => {
  assert.equal(viewing.WASM_SIMD, true, "Node.js 16.4 and later validate WebAssembly SIMD");
  assert.equal(importedSimd([]), "true");
  assert.equal(importedSimd(["--import", withoutSimd]), "false");
});

test("the module without SIMD passes every stored case", () => {
  // The test file run as a program, outside this runner, which would not
  // run a test file within a test.
  const env = { ...process.env };
  delete env.NODE_TEST_CONTEXT;
  const r = spawnSync(process.execPath, ["--import", withoutSimd, casesTest], { encoding: "utf8", env });
  assert.equal(r.status, 0, r.stdout + r.stderr);
  assert.match(r.stdout, /^# fail 0$/m);
  assert.doesNotMatch(r.stdout, /^# pass 0$/m);
});

// The module's bytes, embedded in its script as base64.
function embeddedWasm(file) {
  const text = readFileSync(join(packageDir, file), "utf8");
  const found = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(text);
  assert.ok(found, `${file} embeds its module`);
  return Buffer.from(found[1], "base64");
}

// Binaryen's validator, allowed only WebAssembly 1.0 and mutable globals.
function validatesWithoutSimd(bytes) {
  const dir = mkdtempSync(join(tmpdir(), "viewing-wasm-"));
  try {
    const file = join(dir, "core.wasm");
    writeFileSync(file, bytes);
    return spawnSync("wasm-opt", ["--mvp-features", "--enable-mutable-globals", file, "-o", join(dir, "out.wasm")]).status === 0;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test("the module without SIMD holds no SIMD instruction", { skip: spawnSync("wasm-opt", ["--version"]).status !== 0 && "wasm-opt (binaryen) is not installed" }, () => {
  assert.equal(validatesWithoutSimd(embeddedWasm("viewing-core-no-simd.mjs")), true);
  assert.equal(validatesWithoutSimd(embeddedWasm("viewing-core.mjs")), false, "the SIMD module fails the same check");
});
