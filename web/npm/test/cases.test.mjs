// The package against the stored cases (tests/data/cases.txt): every case of
// a public function, bit for bit. Inputs go in as Float32Arrays, so that
// every bit (NaN payloads too) reaches the library; vectors and matrices come
// back as Float32Arrays and are compared by their bits, a float returned alone
// by its value (a NaN as a NaN: a JavaScript number has no payload). The
// batch runs on copied Float32Arrays and on arrays in the module's memory.
// The same cases through plain numbers, where no input is a NaN.
import { readFileSync } from "node:fs";
import { test } from "node:test";
import assert from "node:assert/strict";

import { cases as casesPath, viewing } from "./where.mjs";

const bits32 = (a) => Array.from(new Uint32Array(a.buffer, a.byteOffset, a.length));
const hex32 = (a) => bits32(a).map((b) => b.toString(16).padStart(8, "0")).join(" ");

// One field: "nan:" and the bits, or a C hex float, or inf.
function parseHex(field) {
  if (field.startsWith("nan:")) return { nan: field.slice(4) };
  const negative = field.startsWith("-");
  const s = negative ? field.slice(1) : field;
  let value;
  if (s === "inf") {
    value = Infinity;
  } else {
    const m = /^0x([01])(?:\.([0-9a-f]*))?p([+-]\d+)$/.exec(s);
    if (!m) throw new Error(`unreadable field ${field}`);
    const digits = m[2] ?? "";
    // Exact: the significand's bits as an integer, scaled by powers of two.
    const significand = BigInt(`0x${m[1]}${digits}`);
    value = Number(significand) * 2 ** (Number(m[3]) - 4 * digits.length);
    if (BigInt(Number(significand)) !== significand) throw new Error(`too long a significand: ${field}`);
  }
  return { value: negative ? -value : value };
}

function floats(fields) {
  const out = new Float32Array(fields.length);
  const u32 = new Uint32Array(out.buffer);
  fields.forEach((f, i) => {
    const p = parseHex(f);
    if (p.nan !== undefined) u32[i] = parseInt(p.nan, 16);
    else out[i] = p.value;
    if (p.nan === undefined && out[i] !== p.value) throw new Error(`not a float: ${f}`);
  });
  return out;
}

function double(field) {
  const p = parseHex(field);
  return p.nan !== undefined ? NaN : p.value;
}

const stored = (() => {
  const byTag = new Map();
  const matrices = [];
  const matrices4 = [];
  readFileSync(casesPath, "utf8")
    .split("\n")
    .forEach((line, index) => {
      if (line === "" || line.startsWith("#")) return;
      const [tag, ...fields] = line.split(" ").filter((f) => f !== "");
      if (tag === "matrix" || tag === "mat4") {
        const list = tag === "matrix" ? matrices : matrices4;
        assert.equal(Number(fields[0]), list.length, `line ${index + 1}: matrices in order`);
        list.push(floats(fields.slice(1)));
        return;
      }
      if (!byTag.has(tag)) byTag.set(tag, []);
      byTag.get(tag).push({ line: index + 1, fields });
    });
  return { byTag, matrices, matrices4 };
})();

// Differences noted, the first few kept for the message.
class Differences {
  constructor() {
    this.count = 0;
    this.report = [];
  }
  floats(line, what, actual, expected) {
    if (hex32(actual) !== hex32(expected)) this.note(line, `${what} = ${hex32(actual)}, stored ${hex32(expected)}`);
  }
  value(line, what, actual, expected) {
    if (!Object.is(actual, expected)) this.note(line, `${what} = ${actual}, stored ${expected}`);
  }
  note(line, message) {
    if (++this.count <= 8) this.report.push(`line ${line}: ${message}`);
  }
  check(count) {
    assert.ok(count > 0, "no cases");
    assert.equal(this.count, 0, `${this.count} differences in ${count} cases:\n${this.report.join("\n")}`);
  }
}

const hasNaN = (a) => a.some((x) => Number.isNaN(x));
const asNumbers = (a) => Array.from(a);
const f32 = (a) => a; // a Float32Array passes as it is
const matrix4 = (k) => stored.matrices4[Number(k)];
const conventionsOf = ([handedness, depth, y]) => ({ handedness, depth, y });

// The single-point functions, one row a tag: how a case's fields split, and
// the check of one case given how its inputs are passed (as Float32Arrays
// or as arrays of numbers).
const single = {
  len: (d, line, f, pass) => {
    const v = floats(f.slice(0, 3));
    d.value(line, "length", viewing.vectorLength(pass(v)), floats(f.slice(3))[0]);
    return v;
  },
  norm: (d, line, f, pass) => {
    const v = floats(f.slice(0, 3));
    d.floats(line, "v", viewing.normalize(pass(v)), floats(f.slice(3)));
    return v;
  },
  dot: (d, line, f, pass) => {
    const a = floats(f.slice(0, 3)), b = floats(f.slice(3, 6));
    const r = viewing.dotProduct(pass(a), pass(b));
    d.value(line, "dot", r.dot, floats(f.slice(6, 7))[0]);
    d.floats(line, "a", r.a, floats(f.slice(7, 10)));
    d.floats(line, "b", r.b, floats(f.slice(10, 13)));
    return floats(f.slice(0, 6));
  },
  cross: (d, line, f, pass) => {
    const a = floats(f.slice(0, 3)), b = floats(f.slice(3, 6));
    d.floats(line, "a x b", viewing.crossProduct(pass(a), pass(b)), floats(f.slice(6)));
    return floats(f.slice(0, 6));
  },
  frame: (d, line, f, pass) => {
    const from = floats(f.slice(0, 3)), at = floats(f.slice(3, 6)), m = floats(f.slice(6));
    d.floats(line, "matrix", viewing.computeViewMatrix(pass(from), pass(at)), m);
    const { matrix, steps } = viewing.computeFrame(pass(from), pass(at));
    d.floats(line, "computed frame", matrix, m);
    d.floats(line, "steps' u v n", Float32Array.of(...steps.u, ...steps.v, ...steps.n), m.subarray(0, 9));
    d.floats(line, "steps' translation", steps.translation, m.subarray(9));
    return floats(f.slice(0, 6));
  },
  domain: (d, line, f, pass) => {
    const from = floats(f.slice(0, 3)), at = floats(f.slice(3, 6));
    const domain = viewing.checkFrameDomain(pass(from), pass(at));
    d.value(line, "domain", domain, f[6]);
    d.value(line, "computed domain", viewing.computeFrame(pass(from), pass(at)).domain, domain);
    d.value(line, "yields frame", viewing.yieldsFrame(pass(from), pass(at)), domain === "Usable");
    return floats(f.slice(0, 6));
  },
  xform: (d, line, f, pass) => {
    const p = floats(f.slice(1, 4));
    d.floats(line, "view", viewing.transformPoint(stored.matrices[Number(f[0])], pass(p)), floats(f.slice(4)));
    return p;
  },
  proj: (d, line, f, pass) => {
    const m = stored.matrices[Number(f[0])], fov = floats([f[1]])[0], w = Number(f[2]), h = Number(f[3]);
    const p = floats(f.slice(4, 7)), view = floats(f.slice(7, 10)), [sx, sy] = floats(f.slice(10));
    const r = viewing.projectPoint(m, pass(p), fov, w, h);
    d.floats(line, "view", r.view, view);
    d.value(line, "sx", r.sx, sx);
    d.value(line, "sy", r.sy, sy);
    const steps = viewing.computeProjectionSteps(m, pass(p), fov, w, h);
    const scales = viewing.projectionScales(fov, w, h);
    d.floats(line, "steps' view", steps.view, view);
    d.value(line, "steps' sx", steps.sx, sx);
    d.value(line, "steps' sy", steps.sy, sy);
    d.value(line, "steps' kx", steps.kx, scales.kx);
    d.value(line, "steps' ky", steps.ky, scales.ky);
    return Float32Array.of(fov, ...p);
  },
  ray: (d, line, f, pass) => {
    const m = stored.matrices[Number(f[0])], [fov, sx, sy] = floats([f[1], f[4], f[5]]);
    const direction = viewing.unprojectPoint(m, sx, sy, fov, Number(f[2]), Number(f[3]));
    d.floats(line, "direction", direction, floats(f.slice(6)));
    return Float32Array.of(fov, sx, sy);
  },
  sind: (d, line, f) => {
    d.value(line, "sin", viewing.sinDegrees(double(f[0])), double(f[1]));
    return new Float32Array(0);
  },
  cosd: (d, line, f) => {
    d.value(line, "cos", viewing.cosDegrees(double(f[0])), double(f[1]));
    return new Float32Array(0);
  },
  orbit: (d, line, f, pass) => {
    const at = floats(f.slice(0, 3)), [distance, azimuth, elevation] = floats(f.slice(3, 6));
    const camera = viewing.orbitCamera(pass(at), distance, azimuth, elevation);
    d.floats(line, "LookFrom", camera.lookFrom, floats(f.slice(6)));
    d.floats(line, "LookAt", camera.lookAt, at);
    return Float32Array.of(...at, distance, azimuth, elevation);
  },
  // The projection stage: conventions as three words, Matrix4s named by number.
  upframe: (d, line, f, pass) => {
    const from = floats(f.slice(0, 3)), at = floats(f.slice(3, 6)), up = floats(f.slice(6, 9));
    const r = viewing.computeFrameWithUp(pass(from), pass(at), pass(up));
    d.value(line, "class", r.domain, f[9]);
    d.value(line, "up class", viewing.checkUpVector(pass(from), pass(at), pass(up)), f[10]);
    d.floats(line, "matrix", r.matrix, floats(f.slice(11)));
    return floats(f.slice(0, 9));
  },
  view4: (d, line, f, pass) => {
    const v = floats(f.slice(0, 12)), stored = floats(f.slice(13));
    const m = viewing.viewMatrix4(pass(v), f[12]);
    d.floats(line, "matrix4", m, stored);
    const column = viewing.columnMajor(m);
    d.floats(line, "column major", Float32Array.from({ length: 16 }, (_, i) => column[4 * (i % 4) + Math.floor(i / 4)]), stored);
    return v;
  },
  persp: (d, line, f) => {
    const [fov, aspect, near, far] = floats(f.slice(0, 4)), conventions = conventionsOf(f.slice(4, 7));
    const stored = floats(f.slice(8));
    d.floats(line, "perspective", viewing.perspectiveMatrix(fov, aspect, near, far, conventions), stored);
    const steps = viewing.computePerspectiveSteps(fov, aspect, near, far, conventions);
    d.value(line, "t", steps.t, double(f[7]));
    d.floats(line, "steps' perspective", steps.matrix, stored);
    return floats(f.slice(0, 4));
  },
  ortho: (d, line, f) => {
    const args = Array.from(floats(f.slice(0, 6))), conventions = conventionsOf(f.slice(6, 9));
    const stored = floats(f.slice(9));
    d.floats(line, "orthographic", viewing.orthographicMatrix(...args, conventions), stored);
    d.floats(line, "steps' orthographic", viewing.computeOrthographicSteps(...args, conventions).matrix, stored);
    return floats(f.slice(0, 6));
  },
  mul: (d, line, f, pass) => {
    d.floats(line, "product", viewing.multiplyMatrices(pass(matrix4(f[0])), pass(matrix4(f[1]))), floats(f.slice(2)));
    return Float32Array.of(...matrix4(f[0]), ...matrix4(f[1]));
  },
  clip: (d, line, f, pass) => {
    const p = floats(f.slice(2, 5));
    d.floats(line, "clip", viewing.clipPoint(pass(matrix4(f[0])), pass(matrix4(f[1])), pass(p)), floats(f.slice(5)));
    return Float32Array.of(...matrix4(f[0]), ...matrix4(f[1]), ...p);
  },
  clip1: (d, line, f, pass) => {
    const p = floats(f.slice(1, 4));
    d.floats(line, "clip", viewing.clipPointPremultiplied(pass(matrix4(f[0])), pass(p)), floats(f.slice(4)));
    return Float32Array.of(...matrix4(f[0]), ...p);
  },
  ndc: (d, line, f, pass) => {
    const clip = floats(f.slice(0, 4));
    d.floats(line, "ndc", viewing.ndcOf(pass(clip)), floats(f.slice(4)));
    return clip;
  },
  window: (d, line, f, pass) => {
    const ndc = floats(f.slice(0, 3)), viewport = floats(f.slice(3, 7));
    d.floats(line, "window", viewing.windowOf(pass(ndc), pass(viewport), conventionsOf(f.slice(7, 10))), floats(f.slice(10)));
    return floats(f.slice(0, 7));
  },
  code: (d, line, f, pass) => {
    const clip = floats(f.slice(0, 4));
    d.value(line, "code", viewing.clipCode(pass(clip), f[4]), Number(f[5]));
    return clip;
  },
  segment: (d, line, f, pass) => {
    const a = floats(f.slice(0, 4)), b = floats(f.slice(4, 8));
    const r = viewing.clipSegment(pass(a), pass(b), f[8]);
    d.value(line, "visible", r.visible, f[9] === "1");
    d.floats(line, "a", r.a, floats(f.slice(10, 14)));
    d.floats(line, "b", r.b, floats(f.slice(14, 18)));
    return floats(f.slice(0, 8));
  },
  planes: (d, line, f, pass) => {
    d.floats(line, "planes", viewing.frustumPlanes(pass(matrix4(f[0])), f[1]), floats(f.slice(2)));
    return matrix4(f[0]);
  },
  sphere: (d, line, f, pass) => {
    const planes = viewing.frustumPlanes(pass(matrix4(f[0])), f[1]), centre = floats(f.slice(2, 5));
    d.value(line, "sphere", viewing.classifySphere(planes, pass(centre), floats([f[5]])[0]), f[6]);
    return Float32Array.of(...matrix4(f[0]), ...floats(f.slice(2, 6)));
  },
  box: (d, line, f, pass) => {
    const planes = viewing.frustumPlanes(pass(matrix4(f[0])), f[1]);
    d.value(line, "box", viewing.classifyBox(planes, pass(floats(f.slice(2, 5))), pass(floats(f.slice(5, 8)))), f[8]);
    return Float32Array.of(...matrix4(f[0]), ...floats(f.slice(2, 8)));
  },
};

test("the stored cases cover every function checked here, and the tangent alone is left", () => {
  const tags = [...stored.byTag.keys()].sort();
  assert.deepEqual(tags, [...Object.keys(single), "tan"].sort());
  const count = [...stored.byTag.values()].reduce((n, c) => n + c.length, 0);
  assert.ok(count >= 100000, `${count} cases, fewer than 10^5`);
});

for (const [tag, checkCase] of Object.entries(single)) {
  test(`${tag}: the stored bits, inputs as Float32Arrays`, () => {
    const d = new Differences();
    const all = stored.byTag.get(tag);
    for (const { line, fields } of all) checkCase(d, line, fields, f32);
    d.check(all.length);
  });
  test(`${tag}: the stored values, inputs as numbers`, () => {
    const d = new Differences();
    let count = 0;
    for (const { line, fields } of stored.byTag.get(tag)) {
      // A first pass for its inputs only; a NaN among them cannot be a number's bits.
      const inputs = checkCase(new Differences(), line, fields, f32);
      if (hasNaN(inputs)) continue;
      checkCase(d, line, fields, asNumbers);
      ++count;
    }
    d.check(count);
  });
}

// Runs of cases with the same leading fields (the matrix and raster, say),
// one batch call a run: fields 0 to end, or begin to end.
function runs(tag, fields) {
  const [begin, end] = Array.isArray(fields) ? fields : [0, fields];
  const out = [];
  for (const c of stored.byTag.get(tag)) {
    const key = c.fields.slice(begin, end).join(" ");
    if (out.length === 0 || out[out.length - 1].key !== key) out.push({ key, cases: [] });
    out[out.length - 1].cases.push(c);
  }
  return out;
}

// A Float32Array as the caller's copy, or in the module's memory.
const placements = {
  copied: (values) => ({ arg: Float32Array.from(values), read: (a) => a, free() {} }),
  "in the module's memory": (values) => {
    const h = viewing.allocateFloats(values.length);
    h.array.set(values);
    return { arg: h, read: () => h.array, free: () => h.free() };
  },
};

for (const [where, place] of Object.entries(placements)) {
  test(`the batch, its arrays ${where}: the stored bits on one thread and on every core`, () => {
    const d = new Differences();
    let count = 0;
    for (const threads of [1, 0]) {
      for (const { cases } of runs("xform", 1)) {
        const m = stored.matrices[Number(cases[0].fields[0])];
        const points = place(floats(cases.flatMap((c) => c.fields.slice(1, 4))));
        viewing.transformPoints(m, points.arg, threads);
        cases.forEach((c, i) => d.floats(c.line, "view", points.read(points.arg).subarray(3 * i, 3 * i + 3), floats(c.fields.slice(4))));
        points.free();
        count += cases.length;
      }
      for (const { cases } of runs("proj", 4)) {
        const f = cases[0].fields, m = stored.matrices[Number(f[0])], fov = floats([f[1]])[0];
        const input = floats(cases.flatMap((c) => c.fields.slice(4, 7)));
        const points = place(input), sx = place(new Float32Array(cases.length)), sy = place(new Float32Array(cases.length));
        viewing.projectPoints(m, points.arg, fov, Number(f[2]), Number(f[3]), { sx: sx.arg, sy: sy.arg, threads });
        const screen = viewing.projectPointsToScreen(m, input, fov, Number(f[2]), Number(f[3]), { threads });
        cases.forEach((c, i) => {
          const [storedX, storedY] = floats(c.fields.slice(10));
          d.floats(c.line, "view", points.read(points.arg).subarray(3 * i, 3 * i + 3), floats(c.fields.slice(7, 10)));
          d.floats(c.line, "sx", sx.read(sx.arg).subarray(i, i + 1), Float32Array.of(storedX));
          d.floats(c.line, "sy", sy.read(sy.arg).subarray(i, i + 1), Float32Array.of(storedY));
          d.floats(c.line, "screen sx, sy", Float32Array.of(screen.sx[i], screen.sy[i]), Float32Array.of(storedX, storedY));
        });
        [points, sx, sy].forEach((a) => a.free());
        count += cases.length;
      }
    }
    for (const { cases } of runs("ray", 4)) {
      const f = cases[0].fields, m = stored.matrices[Number(f[0])], fov = floats([f[1]])[0];
      const sx = place(floats(cases.map((c) => c.fields[4]))), sy = place(floats(cases.map((c) => c.fields[5])));
      const directions = place(new Float32Array(3 * cases.length));
      viewing.unprojectPoints(m, sx.arg, sy.arg, fov, Number(f[2]), Number(f[3]), { directions: directions.arg });
      cases.forEach((c, i) => d.floats(c.line, "direction", directions.read(directions.arg).subarray(3 * i, 3 * i + 3), floats(c.fields.slice(6))));
      [sx, sy, directions].forEach((a) => a.free());
      count += cases.length;
    }
    for (const threads of [1, 0]) {
      for (const { cases } of runs("clip", 2)) {
        const [view, projection] = [matrix4(cases[0].fields[0]), matrix4(cases[0].fields[1])];
        const points = place(floats(cases.flatMap((c) => c.fields.slice(2, 5))));
        const clips = place(new Float32Array(4 * cases.length));
        viewing.clipPoints(view, projection, points.arg, { clips: clips.arg, threads });
        cases.forEach((c, i) => d.floats(c.line, "clip", clips.read(clips.arg).subarray(4 * i, 4 * i + 4), floats(c.fields.slice(5))));
        [points, clips].forEach((a) => a.free());
        count += cases.length;
      }
      // From clip points (ndc, 1), whose NDC are ndc bit for bit.
      for (const { cases } of runs("window", [3, 10])) {
        const f = cases[0].fields;
        const clips = place(floats(cases.flatMap((c) => [...c.fields.slice(0, 3), "0x1p+0"])));
        const windows = place(new Float32Array(3 * cases.length));
        viewing.windowPoints(clips.arg, floats(f.slice(3, 7)), conventionsOf(f.slice(7, 10)), { windows: windows.arg, threads });
        cases.forEach((c, i) => d.floats(c.line, "window", windows.read(windows.arg).subarray(3 * i, 3 * i + 3), floats(c.fields.slice(10))));
        [clips, windows].forEach((a) => a.free());
        count += cases.length;
      }
    }
    d.check(count);
  });
}
