// The library's C interface, compiled to WebAssembly, on JavaScript numbers
// and Float32Arrays. The module is instantiated once, when this file is
// first imported: the one built with WebAssembly SIMD where the engine
// validates the probe, else the one without (an engine refuses a module with
// any instruction it lacks), with the same bits. Every function then calls
// its C function synchronously.
//
// Inputs are never rounded: a number given for a float must be exactly a
// float32 (Math.fround(x) === x, or NaN), else RangeError. Points and
// matrices given as Float32Arrays pass with all their bits, NaN payloads
// too; the vectors and matrices returned are Float32Arrays with all the
// library's bits. A float returned alone is a number: its exact value, a NaN
// without its payload (JavaScript has one NaN).

// A module with the newest SIMD instruction the kernel uses.
const WASM_SIMD_PROBE = new Uint8Array([@VIEWING_WASM_SIMD_PROBE@]);
export const WASM_SIMD = WebAssembly.validate(WASM_SIMD_PROBE);

const { default: createViewingCore } = WASM_SIMD
  ? await import("./viewing-core.mjs")
  : await import("./viewing-core-no-simd.mjs");
const core = await createViewingCore();

const DOMAINS = ["Usable", "SamePoint", "Vertical", "OutOfRange"];

export const UNIT_LENGTH_TOLERANCE = 2 ** -20;
export const ORBIT_LARGEST_ELEVATION = 89;

// One scratch block for the single-point calls, laid out as the C structs
// are on wasm32 (byte offsets). JavaScript runs one call at a time, so one
// block serves them all.
const S = core._malloc(352);
const CAMERA = S; // viewing_camera, 24 bytes
const MATRIX = S + 32; // viewing_view_matrix, 48
const A = S + 80; // viewing_vector
const B = S + 96;
const R = S + 112;
const FOV = S + 128; // floats
const SX = S + 132;
const SY = S + 136;
const KX = S + 140;
const KY = S + 144;
const DISTANCE = S + 148;
const AZIMUTH = S + 152;
const ELEVATION = S + 156;
const SCALAR = S + 160;
const FRAME_STEPS = S + 168; // viewing_frame_steps, 23 floats
const PROJECTION_STEPS = S + 264; // viewing_projection_steps, 72 bytes, doubles at 16, 48, 56

// A second block for the projection stage's structs.
const T = core._malloc(576);
const M4A = T; // viewing_matrix4, 64 bytes
const M4B = T + 64;
const M4R = T + 128;
const V4A = T + 192; // viewing_vector4, 16 bytes
const V4B = T + 208;
const V4C = T + 224;
const V4D = T + 240;
const PLANES = T + 256; // six viewing_vector4
const VIEWPORT = T + 352; // viewing_viewport
const CONVENTIONS = T + 368; // viewing_conventions, three int32s
const STEPS4 = T + 384; // viewing_perspective_steps or viewing_orthographic_steps, 88 bytes
const ARGS = T + 480; // up to eight floats

const HANDS = ["Left", "Right"];
const DEPTHS = ["MinusOneToOne", "ZeroToOne", "OneToZero"];
const NDC_YS = ["Up", "Down"];
const UP_DOMAINS = ["Usable", "Zero", "OutOfRange", "AlongView"];
const CONTAINMENTS = ["Inside", "Intersecting", "Outside"];

export const OPENGL = Object.freeze({ handedness: "Right", depth: "MinusOneToOne", y: "Up" });
export const DIRECT3D = Object.freeze({ handedness: "Left", depth: "ZeroToOne", y: "Up" });
export const VULKAN = Object.freeze({ handedness: "Right", depth: "ZeroToOne", y: "Down" });
export const CLIP_LEFT = 1;
export const CLIP_RIGHT = 2;
export const CLIP_BOTTOM = 4;
export const CLIP_TOP = 8;
export const CLIP_NEAR = 16;
export const CLIP_FAR = 32;
export const CLIP_ALL = 0x3f;

// Views of the heap, made again after the memory has grown.
let views = null;
function heap() {
  if (views === null || views.u8.buffer !== core.HEAPU8.buffer) {
    const buffer = core.HEAPU8.buffer;
    views = {
      u8: core.HEAPU8,
      f32: new Float32Array(buffer),
      f64: new Float64Array(buffer),
      i32: new Int32Array(buffer),
    };
  }
  return views;
}

function float32(x, name) {
  if (typeof x !== "number") throw new TypeError(`${name} must be a number`);
  if (Math.fround(x) !== x && !Number.isNaN(x)) throw new RangeError(`${name} = ${x} is not exactly a float32`);
  return x;
}

function int32(x, name) {
  if (typeof x !== "number") throw new TypeError(`${name} must be a number`);
  if (!Number.isInteger(x) || x < -(2 ** 31) || x >= 2 ** 31) throw new RangeError(`${name} = ${x} is not an int32`);
  return x;
}

// count floats from a Float32Array (its bytes) or an array of numbers.
function writeFloats(address, values, count, name) {
  if (values instanceof Float32Array) {
    if (values.length !== count) throw new RangeError(`${name} must have ${count} elements`);
    heap().u8.set(new Uint8Array(values.buffer, values.byteOffset, 4 * count), address);
    return;
  }
  if (!Array.isArray(values) || values.length !== count) {
    throw new TypeError(`${name} must be a Float32Array or an array of ${count} numbers`);
  }
  const f32 = heap().f32;
  for (let i = 0; i < count; ++i) f32[address / 4 + i] = float32(values[i], `${name}[${i}]`);
}

const readFloats = (address, count) => heap().f32.slice(address / 4, address / 4 + count);
const readFloat = (address) => heap().f32[address / 4];
const writeFloat = (address, x, name) => {
  heap().f32[address / 4] = float32(x, name);
};

function writeCamera(lookFrom, lookAt) {
  writeFloats(CAMERA, lookFrom, 3, "lookFrom");
  writeFloats(CAMERA + 12, lookAt, 3, "lookAt");
  return CAMERA;
}

function writeMatrix(matrix) {
  writeFloats(MATRIX, matrix, 12, "matrix");
  return MATRIX;
}

// A Float32Array in the module's memory: the batch functions read and write
// it where it is, without a copy. array is a view made on each access, as
// the memory may have grown (and moved) since the last one; free() gives
// the memory back.
export class HeapFloats {
  constructor(length) {
    if (!Number.isInteger(length) || length < 0) throw new RangeError("length must be a whole number");
    this.length = length;
    this.address = core._malloc(Math.max(4 * length, 4));
    if (this.address === 0) throw new RangeError(`no memory for ${length} floats`);
  }
  get array() {
    if (this.address === 0) throw new Error("HeapFloats used after free()");
    return new Float32Array(core.HEAPU8.buffer, this.address, this.length);
  }
  free() {
    if (this.address !== 0) core._free(this.address);
    this.address = 0;
  }
}

export const allocateFloats = (length) => new HeapFloats(length);

// The batch's arrays: a HeapFloats as it is, a Float32Array copied into the
// module's memory (in) and back out of it (out) around the call.
class Batch {
  constructor() {
    this.copies = [];
  }
  array(values, length, name, copyIn) {
    if (values instanceof HeapFloats) {
      if (values.length !== length) throw new RangeError(`${name} must have ${length} elements`);
      return values.address;
    }
    if (!(values instanceof Float32Array)) throw new TypeError(`${name} must be a Float32Array or a HeapFloats`);
    if (values.length !== length) throw new RangeError(`${name} must have ${length} elements`);
    const address = core._malloc(Math.max(4 * length, 4));
    if (address === 0) throw new RangeError(`no memory for ${name}`);
    if (copyIn) heap().u8.set(new Uint8Array(values.buffer, values.byteOffset, 4 * length), address);
    this.copies.push({ values, address, length });
    return address;
  }
  // Copies the outputs back (copyOut: those of the arrays written) and frees.
  finish(written) {
    for (const { values, address, length } of this.copies) {
      if (written.includes(values)) {
        new Uint8Array(values.buffer, values.byteOffset, 4 * length).set(heap().u8.subarray(address, address + 4 * length));
      }
      core._free(address);
    }
    this.copies = [];
  }
  release() {
    for (const { address } of this.copies) core._free(address);
    this.copies = [];
  }
}

function pointCount(points) {
  if (!(points instanceof Float32Array || points instanceof HeapFloats)) {
    throw new TypeError("points must be a Float32Array or a HeapFloats");
  }
  if (points.length % 3 !== 0) throw new RangeError("points must hold x, y, z for each point");
  return points.length / 3;
}

function threadCount(threads) {
  if (!Number.isInteger(threads) || threads < 0 || threads >= 2 ** 32) {
    throw new RangeError("threads must be a whole number below 2^32");
  }
  return threads;
}

function raster(fov, width, height) {
  writeFloat(FOV, fov, "fov");
  return [FOV, int32(width, "width"), int32(height, "height")];
}

function text(address) {
  const u8 = heap().u8;
  let end = address;
  while (u8[end] !== 0) ++end;
  return String.fromCharCode(...u8.subarray(address, end));
}

export const version = text(core._viewing_version());

export function vectorLength(v) {
  writeFloats(A, v, 3, "v");
  core._viewing_vector_length(A, SCALAR);
  return readFloat(SCALAR);
}

export function normalize(v) {
  writeFloats(A, v, 3, "v");
  core._viewing_normalize(A);
  return readFloats(A, 3);
}

export function dotProduct(a, b) {
  writeFloats(A, a, 3, "a");
  writeFloats(B, b, 3, "b");
  core._viewing_dot_product(A, B, SCALAR);
  return { dot: readFloat(SCALAR), a: readFloats(A, 3), b: readFloats(B, 3) };
}

export function crossProduct(a, b) {
  writeFloats(A, a, 3, "a");
  writeFloats(B, b, 3, "b");
  core._viewing_cross_product(A, B, R);
  return readFloats(R, 3);
}

export function computeViewMatrix(lookFrom, lookAt) {
  core._viewing_compute_view_matrix(writeCamera(lookFrom, lookAt), MATRIX);
  return readFloats(MATRIX, 12);
}

export function checkFrameDomain(lookFrom, lookAt) {
  return DOMAINS[core._viewing_check_frame_domain(writeCamera(lookFrom, lookAt))];
}

export function yieldsFrame(lookFrom, lookAt) {
  return core._viewing_yields_frame(writeCamera(lookFrom, lookAt)) === 1;
}

function frameSteps() {
  const at = (i, n) => readFloats(FRAME_STEPS + 4 * i, n);
  return {
    difference: at(0, 3),
    length: readFloat(FRAME_STEPS + 12),
    nNormalized: at(4, 3),
    n: at(7, 3),
    upDotN: readFloat(FRAME_STEPS + 40),
    vProjected: at(11, 3),
    v: at(14, 3),
    u: at(17, 3),
    translation: at(20, 3),
  };
}

export function computeFrameSteps(lookFrom, lookAt) {
  core._viewing_compute_frame_steps(writeCamera(lookFrom, lookAt), FRAME_STEPS);
  return frameSteps();
}

export function computeFrame(lookFrom, lookAt) {
  const domain = core._viewing_compute_frame(writeCamera(lookFrom, lookAt), MATRIX, FRAME_STEPS);
  return { domain: DOMAINS[domain], matrix: readFloats(MATRIX, 12), steps: frameSteps() };
}

export function transformPoint(matrix, p) {
  writeMatrix(matrix);
  writeFloats(A, p, 3, "p");
  core._viewing_transform_point(MATRIX, A);
  return readFloats(A, 3);
}

export function projectPoint(matrix, p, fov, width, height) {
  writeMatrix(matrix);
  writeFloats(A, p, 3, "p");
  core._viewing_project_point(MATRIX, A, SX, SY, ...raster(fov, width, height));
  return { view: readFloats(A, 3), sx: readFloat(SX), sy: readFloat(SY) };
}

export function projectionScales(fov, width, height) {
  core._viewing_projection_scales(...raster(fov, width, height), KX, KY);
  return { kx: readFloat(KX), ky: readFloat(KY) };
}

export function computeProjectionSteps(matrix, point, fov, width, height) {
  writeMatrix(matrix);
  writeFloats(A, point, 3, "point");
  core._viewing_compute_projection_steps(MATRIX, A, ...raster(fov, width, height), PROJECTION_STEPS);
  const { i32, f64 } = heap();
  const P = PROJECTION_STEPS;
  return {
    hw: i32[P / 4],
    hh: i32[P / 4 + 1],
    aspect: readFloat(P + 8),
    t: f64[(P + 16) / 8],
    kx: readFloat(P + 24),
    ky: readFloat(P + 28),
    view: readFloats(P + 32, 3),
    quotientX: f64[(P + 48) / 8],
    quotientY: f64[(P + 56) / 8],
    sx: readFloat(P + 64),
    sy: readFloat(P + 68),
  };
}

export function unprojectPoint(matrix, sx, sy, fov, width, height) {
  writeMatrix(matrix);
  const [f, w, h] = raster(fov, width, height);
  core._viewing_unproject_point(MATRIX, float32(sx, "sx"), float32(sy, "sy"), f, w, h, R);
  return readFloats(R, 3);
}

// Runs call on a Batch; then the copies among written go back, and all are freed.
function batched(written, call) {
  const batch = new Batch();
  try {
    call(batch);
  } catch (error) {
    batch.release();
    throw error;
  }
  batch.finish(written);
}

export function transformPoints(matrix, points, threads = 1) {
  const n = pointCount(points);
  writeMatrix(matrix);
  batched([points], (batch) => {
    const p = batch.array(points, 3 * n, "points", true);
    core._viewing_transform_points_threads(MATRIX, p, n, threadCount(threads));
  });
  return points;
}

// projectPoints and projectPointsToScreen: the same arrays, the points
// written back by the first only.
function projectBatch(project, matrix, points, fov, width, height, options, pointsWritten) {
  const n = pointCount(points);
  const { sx = new Float32Array(n), sy = new Float32Array(n), threads = 1 } = options;
  writeMatrix(matrix);
  batched(pointsWritten ? [points, sx, sy] : [sx, sy], (batch) => {
    const r = raster(fov, width, height);
    const p = batch.array(points, 3 * n, "points", true);
    const x = batch.array(sx, n, "sx", false);
    const y = batch.array(sy, n, "sy", false);
    project(MATRIX, p, x, y, n, ...r, threadCount(threads));
  });
  return { points, sx, sy };
}

export function projectPoints(matrix, points, fov, width, height, options = {}) {
  return projectBatch(core._viewing_project_points_threads, matrix, points, fov, width, height, options, true);
}

export function projectPointsToScreen(matrix, points, fov, width, height, options = {}) {
  const { sx, sy } = projectBatch(core._viewing_project_points_to_screen_threads, matrix, points, fov, width, height,
    options, false);
  return { sx, sy };
}

export function unprojectPoints(matrix, sx, sy, fov, width, height, options = {}) {
  if (!(sx instanceof Float32Array || sx instanceof HeapFloats)) {
    throw new TypeError("sx must be a Float32Array or a HeapFloats");
  }
  const n = sx.length;
  const { directions = new Float32Array(3 * n) } = options;
  writeMatrix(matrix);
  batched([directions], (batch) => {
    const r = raster(fov, width, height);
    const x = batch.array(sx, n, "sx", true);
    const y = batch.array(sy, n, "sy", true);
    const d = batch.array(directions, 3 * n, "directions", false);
    core._viewing_unproject_points(MATRIX, x, y, n, ...r, d);
  });
  return directions;
}

// The projection stage (viewing/clip.hpp).

function code(names, word, name) {
  const i = names.indexOf(word);
  if (i < 0) throw new RangeError(`${name} must be one of ${names.join(", ")}`);
  return i;
}

function writeConventions(conventions) {
  if (typeof conventions !== "object" || conventions === null) throw new TypeError("conventions must be an object");
  const i32 = heap().i32;
  i32[CONVENTIONS / 4] = code(HANDS, conventions.handedness, "conventions.handedness");
  i32[CONVENTIONS / 4 + 1] = code(DEPTHS, conventions.depth, "conventions.depth");
  i32[CONVENTIONS / 4 + 2] = code(NDC_YS, conventions.y, "conventions.y");
  return CONVENTIONS;
}

// The floats of a call's pointer arguments, at ARGS in order.
function writeArgs(values, names) {
  values.forEach((x, i) => writeFloat(ARGS + 4 * i, x, names[i]));
  return values.map((_, i) => ARGS + 4 * i);
}

function writeCameraAndUp(lookFrom, lookAt, up) {
  writeCamera(lookFrom, lookAt);
  writeFloats(A, up, 3, "up");
}

export function computeFrameWithUp(lookFrom, lookAt, up) {
  writeCameraAndUp(lookFrom, lookAt, up);
  const domain = core._viewing_compute_frame_with_up(CAMERA, A, MATRIX, FRAME_STEPS);
  return { domain: DOMAINS[domain], matrix: readFloats(MATRIX, 12), steps: frameSteps() };
}

export function checkUpVector(lookFrom, lookAt, up) {
  writeCameraAndUp(lookFrom, lookAt, up);
  return UP_DOMAINS[core._viewing_check_up_vector(CAMERA, A)];
}

export function viewMatrix4(view, handedness) {
  writeMatrix(view);
  core._viewing_view_matrix4(MATRIX, code(HANDS, handedness, "handedness"), M4R);
  return readFloats(M4R, 16);
}

export function columnMajor(matrix) {
  writeFloats(M4A, matrix, 16, "matrix");
  core._viewing_column_major(M4A, M4R);
  return readFloats(M4R, 16);
}

export function perspectiveMatrix(fovY, aspect, near, far, conventions) {
  const args = writeArgs([fovY, aspect, near, far], ["fovY", "aspect", "near", "far"]);
  core._viewing_perspective_matrix(...args, writeConventions(conventions), M4R);
  return readFloats(M4R, 16);
}

export function computePerspectiveSteps(fovY, aspect, near, far, conventions) {
  const args = writeArgs([fovY, aspect, near, far], ["fovY", "aspect", "near", "far"]);
  core._viewing_compute_perspective_steps(...args, writeConventions(conventions), STEPS4);
  const f64 = heap().f64;
  return {
    t: f64[STEPS4 / 8],
    reciprocalT: readFloat(STEPS4 + 8),
    depth: f64[(STEPS4 + 16) / 8],
    matrix: readFloats(STEPS4 + 24, 16),
  };
}

const ORTHO_NAMES = ["left", "right", "bottom", "top", "near", "far"];

export function orthographicMatrix(left, right, bottom, top, near, far, conventions) {
  const args = writeArgs([left, right, bottom, top, near, far], ORTHO_NAMES);
  core._viewing_orthographic_matrix(...args, writeConventions(conventions), M4R);
  return readFloats(M4R, 16);
}

export function computeOrthographicSteps(left, right, bottom, top, near, far, conventions) {
  const args = writeArgs([left, right, bottom, top, near, far], ORTHO_NAMES);
  core._viewing_compute_orthographic_steps(...args, writeConventions(conventions), STEPS4);
  const f64 = heap().f64;
  return {
    width: f64[STEPS4 / 8],
    height: f64[(STEPS4 + 8) / 8],
    depth: f64[(STEPS4 + 16) / 8],
    matrix: readFloats(STEPS4 + 24, 16),
  };
}

export function multiplyMatrices(a, b) {
  writeFloats(M4A, a, 16, "a");
  writeFloats(M4B, b, 16, "b");
  core._viewing_multiply_matrices(M4A, M4B, M4R);
  return readFloats(M4R, 16);
}

export function clipPoint(view, projection, p) {
  writeFloats(M4A, view, 16, "view");
  writeFloats(M4B, projection, 16, "projection");
  writeFloats(A, p, 3, "p");
  core._viewing_clip_point(M4A, M4B, A, V4A);
  return readFloats(V4A, 4);
}

export function clipPointPremultiplied(projectionView, p) {
  writeFloats(M4A, projectionView, 16, "projectionView");
  writeFloats(A, p, 3, "p");
  core._viewing_clip_point_premultiplied(M4A, A, V4A);
  return readFloats(V4A, 4);
}

export function ndcOf(clip) {
  writeFloats(V4A, clip, 4, "clip");
  core._viewing_ndc_of(V4A, R);
  return readFloats(R, 3);
}

function writeViewport(viewport) {
  writeFloats(VIEWPORT, viewport, 4, "viewport");
  return VIEWPORT;
}

export function windowOf(ndc, viewport, conventions) {
  writeFloats(A, ndc, 3, "ndc");
  core._viewing_window_of(A, writeViewport(viewport), writeConventions(conventions), R);
  return readFloats(R, 3);
}

export function clipCode(clip, depth) {
  writeFloats(V4A, clip, 4, "clip");
  return core._viewing_clip_code(V4A, code(DEPTHS, depth, "depth")) >>> 0;
}

export function clipSegment(a, b, depth) {
  writeFloats(V4A, a, 4, "a");
  writeFloats(V4B, b, 4, "b");
  const visible = core._viewing_clip_segment(V4A, V4B, code(DEPTHS, depth, "depth"), V4C, V4D) === 1;
  return { visible, a: readFloats(V4C, 4), b: readFloats(V4D, 4) };
}

export function frustumPlanes(projectionView, depth) {
  writeFloats(M4A, projectionView, 16, "projectionView");
  core._viewing_frustum_planes(M4A, code(DEPTHS, depth, "depth"), PLANES);
  return readFloats(PLANES, 24);
}

export function classifySphere(planes, centre, radius) {
  writeFloats(PLANES, planes, 24, "planes");
  writeFloats(A, centre, 3, "centre");
  writeFloat(ARGS, radius, "radius");
  return CONTAINMENTS[core._viewing_classify_sphere(PLANES, A, ARGS)];
}

export function classifyBox(planes, lo, hi) {
  writeFloats(PLANES, planes, 24, "planes");
  writeFloats(A, lo, 3, "lo");
  writeFloats(B, hi, 3, "hi");
  return CONTAINMENTS[core._viewing_classify_box(PLANES, A, B)];
}

export function clipPoints(view, projection, points, options = {}) {
  const n = pointCount(points);
  const { clips = new Float32Array(4 * n), threads = 1 } = options;
  writeFloats(M4A, view, 16, "view");
  writeFloats(M4B, projection, 16, "projection");
  batched([clips], (batch) => {
    const p = batch.array(points, 3 * n, "points", true);
    const c = batch.array(clips, 4 * n, "clips", false);
    core._viewing_clip_points_threads(M4A, M4B, p, c, n, threadCount(threads));
  });
  return clips;
}

export function windowPoints(clips, viewport, conventions, options = {}) {
  if (!(clips instanceof Float32Array || clips instanceof HeapFloats) || clips.length % 4 !== 0) {
    throw new TypeError("clips must be a Float32Array or a HeapFloats of x, y, z, w for each point");
  }
  const n = clips.length / 4;
  const { windows = new Float32Array(3 * n), threads = 1 } = options;
  writeViewport(viewport);
  writeConventions(conventions);
  batched([windows], (batch) => {
    const c = batch.array(clips, 4 * n, "clips", true);
    const w = batch.array(windows, 3 * n, "windows", false);
    core._viewing_window_points_threads(c, n, VIEWPORT, CONVENTIONS, w, threadCount(threads));
  });
  return windows;
}

export function sinDegrees(x) {
  if (typeof x !== "number") throw new TypeError("x must be a number");
  return core._viewing_sin_degrees(x);
}

export function cosDegrees(x) {
  if (typeof x !== "number") throw new TypeError("x must be a number");
  return core._viewing_cos_degrees(x);
}

export function orbitCamera(lookAt, distance, azimuth, elevation) {
  writeFloats(A, lookAt, 3, "lookAt");
  writeFloat(DISTANCE, distance, "distance");
  writeFloat(AZIMUTH, azimuth, "azimuth");
  writeFloat(ELEVATION, elevation, "elevation");
  core._viewing_orbit_camera(A, DISTANCE, AZIMUTH, ELEVATION, CAMERA);
  return { lookFrom: readFloats(CAMERA, 3), lookAt: readFloats(CAMERA + 12, 3) };
}

export function orbitAngles(lookFrom, lookAt) {
  if (core._viewing_orbit_angles(writeCamera(lookFrom, lookAt), DISTANCE, AZIMUTH, ELEVATION) !== 1) return null;
  return { distance: readFloat(DISTANCE), azimuth: readFloat(AZIMUTH), elevation: readFloat(ELEVATION) };
}
