// The package against the console program (make build) on the same cameras:
// the view matrix, a ray and a projected point, which the program prints in
// the shortest decimal that reads back as the same float; each is read back
// here and compared by its bits.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { test } from "node:test";
import assert from "node:assert/strict";

import { program, viewing } from "./where.mjs";

const bits = (a) => Array.from(new Uint32Array(Float32Array.from(a).buffer));
const numbers = (text) => text.trim().split(/[\s,()|]+/).filter((s) => s !== "").map(Number);

// One row a camera: by its two points, or by orbit angles around Look At.
// The worked example, every octant, far and near distances, subnormal and
// huge coordinates, close to the vertical and a field far from the default.
const cameras = [
  { from: [3, 3, -3], at: [1, 1, 1] },
  { from: [0, 0, 0], at: [0, 0, 1] },
  { from: [-7.25, 2.5, 11], at: [0.125, -3, 0.5] },
  { from: [1e-3, -2e-3, 5e-4], at: [-1e-3, 3e-3, 0] },
  { from: [123456.79, 9876.5, -4321], at: [-0.5, 0.25, 1e5] },
  { from: [1e-40, 0, 0], at: [0, 1e-40, 1e-40] },
  { from: [3e37, -1e37, 2e37], at: [-1e37, 1e37, 0] },
  { from: [0, 0, 0], at: [1e-4, 1, 0] },
  { from: [0.1, 0.2, 0.3], at: [0.3, 0.2, 0.1], fov: 10, raster: [1920, 1080] },
  { orbit: [30, 20, 5], at: [1, 2, 3], fov: 45 },
  { orbit: [-135, -60, 0.75], at: [0, 0, 0] },
  { orbit: [89.5, 88.9, 1000], at: [-5, 6, -7], fov: 120, raster: [640, 480] },
];

for (const camera of cameras) {
  const name = camera.orbit ? `orbit ${camera.orbit.join(" ")} at ${camera.at.join(" ")}` : `from ${camera.from.join(" ")} at ${camera.at.join(" ")}`;
  test(`the program's matrix, ray and point: ${name}`, { skip: !existsSync(program) && `no ${program} (make build)` }, () => {
    // The inputs as the program reads them: its decimals, read as floats.
    const at = Float32Array.from(camera.at);
    const fov = camera.fov ?? 60;
    const [width, height] = camera.raster ?? [800, 600];
    const lookFrom = camera.orbit
      ? viewing.orbitCamera(at, ...Float32Array.from([camera.orbit[2], camera.orbit[0], camera.orbit[1]])).lookFrom
      : Float32Array.from(camera.from);
    const pixel = [width / 2 - 100.5, height / 2 + 30.5];
    const point = [0.5, -0.25, 2];
    const where = camera.orbit ? ["--orbit", ...camera.orbit] : ["--from", ...camera.from];
    const output = execFileSync(program, [...where, "--at", ...camera.at, "--matrix", "--fov", fov, "--raster", `${width}x${height}`,
      "--pixel", ...pixel, "--point", ...point].map(String), { encoding: "utf8" });

    const rows = ["U", "V", "N"].map((axis) => numbers(output.match(new RegExp(`^${axis} {2,}(.*)$`, "m"))[1]));
    const printed = [...rows[0].slice(0, 3), ...rows[1].slice(0, 3), ...rows[2].slice(0, 3), rows[0][3], rows[1][3], rows[2][3]];
    const m = viewing.computeViewMatrix(lookFrom, at);
    assert.deepEqual(bits(m), bits(printed), "the view matrix");

    const ray = numbers(output.match(/^Ray += (.*)$/m)[1]);
    assert.deepEqual(bits(viewing.unprojectPoint(m, ...Float32Array.from(pixel), Math.fround(fov), width, height)), bits(ray), "the ray");

    const projected = viewing.projectPoint(m, Float32Array.from(point), Math.fround(fov), width, height);
    assert.deepEqual(bits(projected.view), bits(numbers(output.match(/^View += (.*)$/m)[1])), "the point's view");
    const screen = output.match(/^Screen += (.*)$/m);
    assert.deepEqual(bits([projected.sx, projected.sy]), bits(numbers(screen[1])), "the point's screen position");
  });
}
