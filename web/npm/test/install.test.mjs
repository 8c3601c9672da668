// The packed tarball (make npm) installed offline into an empty project, as
// a user installs it, then imported by its name: the worked example's frame
// with its bits, from either module; and, where TypeScript is installed, a
// user's program type-checked strictly against the installed declarations.
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { test } from "node:test";
import assert from "node:assert/strict";

import { tarball, viewing } from "./where.mjs";

test("npm install --offline of the tarball into an empty project, then import viewing", () => {
  const project = mkdtempSync(join(tmpdir(), "viewing-npm-"));
  try {
    writeFileSync(join(project, "package.json"), JSON.stringify({ name: "user", version: "0.0.0", private: true, type: "module" }));
    execFileSync("npm", ["install", "--offline", "--no-audit", "--no-fund", "--cache", join(project, ".cache"), tarball()],
      { cwd: project, stdio: ["ignore", "ignore", "inherit"] });
    const installed = join(project, "node_modules", "viewing");
    const manifest = JSON.parse(readFileSync(join(installed, "package.json"), "utf8"));
    assert.equal(manifest.version, viewing.version);
    assert.ok(existsSync(join(installed, manifest.types)), "the declarations are installed");
    writeFileSync(join(project, "main.js"), `import { computeViewMatrix, version, WASM_SIMD } from "viewing";
const m = computeViewMatrix([3, 3, -3], [1, 1, 1]);
console.log(version, WASM_SIMD, Array.from(new Uint32Array(m.buffer), (b) => b.toString(16)).join(" "));
`);
    const printed = execFileSync(process.execPath, ["main.js"], { cwd: project, encoding: "utf8" }).trim();
    const bits = "3f64f92e 0 3ee4f92e be3af4ba 3f69b1e8 3ebaf4ba bed105ec bed105ec 3f5105ec bfabbae2 bf8c378b 409cc471";
    assert.equal(printed, `${viewing.version} true ${bits}`);
    // An engine without WebAssembly SIMD takes the package's other module.
    const withoutSimd = fileURLToPath(new URL("./without_simd.mjs", import.meta.url));
    assert.equal(execFileSync(process.execPath, ["--import", withoutSimd, "main.js"], { cwd: project, encoding: "utf8" }).trim(),
      `${viewing.version} false ${bits}`);

    if (spawnSync("tsc", ["--version"]).status !== 0) return; // TypeScript is not installed here
    writeFileSync(join(project, "main.ts"), `import * as viewing from "viewing";
const m: Float32Array = viewing.computeViewMatrix([3, 3, -3], [1, 1, 1]);
const simd: boolean = viewing.WASM_SIMD;
const domain: viewing.FrameDomain = viewing.checkFrameDomain([0, 0, 0], [0, 1, 0]);
const heap = viewing.allocateFloats(6);
const { sx } = viewing.projectPoints(m, heap, 60, 320, 200, { threads: 0 });
const angles = viewing.orbitAngles([3, 3, -3], [1, 1, 1]);
const clip = viewing.clipPoint(viewing.viewMatrix4(m, "Right"), viewing.perspectiveMatrix(60, 1, 0.5, 100, viewing.OPENGL), [0, 0, 0]);
console.log(simd, domain, sx, angles?.azimuth, viewing.sinDegrees(30), viewing.unprojectPoint(m, 0.5, 0.5, 60, 320, 200), clip);
heap.free();
`);
    execFileSync("tsc", ["--strict", "--noEmit", "--module", "nodenext", "--moduleResolution", "nodenext", "--target", "es2022", "main.ts"],
      { cwd: project, stdio: ["ignore", "inherit", "inherit"] });
  } finally {
    rmSync(project, { recursive: true, force: true });
  }
});
