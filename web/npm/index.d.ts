// The library's functions on numbers and Float32Arrays, each the C++
// function of the same name (viewing/*.hpp) through the C interface
// (viewing/viewing.h), compiled to WebAssembly: the same bits as the library
// built natively on x86-64, i386 and aarch64, in every engine.
//
// Inputs:
// - A float is a number that is exactly a float32 (Math.fround(x) === x), or
//   NaN; any other number throws RangeError, a non-number TypeError. Nothing
//   is rounded on the way in.
// - A Vec3 is 3 floats, a Matrix 12 (U.x U.y U.z, V.x V.y V.z, N.x N.y N.z,
//   then the translation along U, V and N). A Float32Array passes with all
//   its bits, NaN payloads included; an array of numbers is checked as floats.
// - width and height are int32s, threads a uint32.
// Outputs: vectors and matrices are new Float32Arrays holding every bit the
// library gives; a float returned alone is a number, exactly the float's
// value (a NaN is NaN: a JavaScript number has no payload to keep).
// No function changes its arguments, except the batch functions, which write
// their outputs into the arrays given, as the C++ ones do.

export type Vec3 = Float32Array | readonly [number, number, number] | readonly number[];
export type Matrix = Float32Array | readonly number[];

/** Why a camera does or does not yield a frame (FrameDomain). */
export type FrameDomain = "Usable" | "SamePoint" | "Vertical" | "OutOfRange";

/** The library's release, the project's one version ("1.0.0"). */
export const version: string;
/**
 * Whether the module running is the one built with WebAssembly SIMD (the
 * batch's four-point kernel), taken where the engine validates SIMD; else
 * the module without it. The bits are the same.
 */
export const WASM_SIMD: boolean;
/** kUnitLengthTolerance: how far from 1 a usable U or V may be, 2^-20. */
export const UNIT_LENGTH_TOLERANCE: number;
/** kOrbitLargestElevation: the elevation orbitAngles keeps within, 89. */
export const ORBIT_LARGEST_ELEVATION: number;

/** sqrt((x*x + y*y) + z*z), in the model's extended arithmetic, rounded to float. */
export function vectorLength(v: Vec3): number;
/** v divided component by component by its float length. Undefined (NaNs) for the zero vector. */
export function normalize(v: Vec3): Float32Array;
/** Normalizes a, then b, and gives their dot product with both normalized copies. */
export function dotProduct(a: Vec3, b: Vec3): { dot: number; a: Float32Array; b: Float32Array };
/** a x b, normalized. Undefined (NaNs) for parallel operands. */
export function crossProduct(a: Vec3, b: Vec3): Float32Array;

/**
 * The camera's view matrix: N toward lookAt, V up, U = V x N right, the
 * translation mapping lookFrom to the origin. Checks nothing: outside
 * checkFrameDomain's "Usable" the matrix holds NaNs.
 */
export function computeViewMatrix(lookFrom: Vec3, lookAt: Vec3): Float32Array;
/** Classifies the camera; computeViewMatrix gives a usable frame exactly for "Usable". */
export function checkFrameDomain(lookFrom: Vec3, lookAt: Vec3): FrameDomain;
/** checkFrameDomain(...) === "Usable". */
export function yieldsFrame(lookFrom: Vec3, lookAt: Vec3): boolean;

/** The frame's intermediate floats, in the order it forms them (FrameSteps). */
export interface FrameSteps {
  difference: Float32Array; // LookFrom - LookAt
  length: number; // |difference|
  nNormalized: Float32Array; // -(difference / length)
  n: Float32Array; // N: nNormalized normalized again
  upDotN: number; // WorldUp . N
  vProjected: Float32Array; // WorldUp - (WorldUp . N) N
  v: Float32Array; // V
  u: Float32Array; // U
  translation: Float32Array; // -(U . LookFrom), -(V . LookFrom), -(N . LookFrom)
}
/** The steps of computeViewMatrix: its rows u, v, n and translation bit for bit. */
export function computeFrameSteps(lookFrom: Vec3, lookAt: Vec3): FrameSteps;
/** Matrix, steps and domain in one pass; the matrix is written whatever the domain. */
export function computeFrame(lookFrom: Vec3, lookAt: Vec3): { domain: FrameDomain; matrix: Float32Array; steps: FrameSteps };

/** p in view coordinates: (((x*m0 + y*m1) + z*m2) + m9, the same with m3..m5 + m10, m6..m8 + m11). */
export function transformPoint(matrix: Matrix, p: Vec3): Float32Array;
/**
 * p transformed, then onto the raster: sx = (kx * x') / z' + width / 2,
 * sy = height / 2 - (ky * y') / z' (pixels from the top-left corner, y down),
 * fov the full horizontal opening in degrees. Nothing is clipped: a point
 * behind the camera or in its plane gives mirrored, infinite or NaN positions.
 */
export function projectPoint(matrix: Matrix, p: Vec3, fov: number, width: number, height: number): { view: Float32Array; sx: number; sy: number };
/** The raster scales kx and ky of projectPoint (NaN where width / height has no integer quotient). */
export function projectionScales(fov: number, width: number, height: number): { kx: number; ky: number };

/** The values of one point's projection, in the order projectPoint forms them (ProjectionSteps). */
export interface ProjectionSteps {
  hw: number; // width / 2, truncating
  hh: number; // height / 2, truncating
  aspect: number; // width / height, truncating
  t: number; // tan((fov / 2) * pi/180), a double
  kx: number;
  ky: number;
  view: Float32Array; // the point in view coordinates
  quotientX: number; // (kx * x') / z', rounded to double
  quotientY: number; // (ky * y') / z', rounded to double
  sx: number;
  sy: number;
}
export function computeProjectionSteps(matrix: Matrix, point: Vec3, fov: number, width: number, height: number): ProjectionSteps;

/**
 * The world direction of the ray from LookFrom through the raster position
 * (sx, sy), with projectPoint's scales; not normalized: LookFrom + t *
 * direction has view depth t, near enough.
 */
export function unprojectPoint(matrix: Matrix, sx: number, sy: number, fov: number, width: number, height: number): Float32Array;

/**
 * A Float32Array in the module's memory, which the batch functions read and
 * write where it is, without a copy. `array` is a fresh view on each access
 * (the memory may have grown, and moved, since the last); keep no view
 * across a call that may allocate. free() gives the memory back.
 */
export class HeapFloats {
  constructor(length: number);
  readonly length: number;
  readonly address: number;
  readonly array: Float32Array;
  free(): void;
}
export function allocateFloats(length: number): HeapFloats;

/**
 * A batch array: a HeapFloats is used where it is; a Float32Array is copied
 * into the module's memory before the call and (where written) back after
 * it, one copy of its bytes each way.
 */
export type BatchFloats = Float32Array | HeapFloats;

export interface BatchOptions {
  /** 1 the calling thread, 0 one per core, n at most n; the same bits whatever the count (the WebAssembly build runs on the calling thread). */
  threads?: number;
}

/** Every point (x, y, z in a row) transformed in place, exactly the bits of transformPoint on each. Returns points. */
export function transformPoints(matrix: Matrix, points: BatchFloats, threads?: number): BatchFloats;
/**
 * Every point transformed in place and projected, exactly the bits of
 * projectPoint on each; sx and sy (new Float32Arrays unless given, one float
 * a point) receive the positions. The arrays must not overlap.
 */
export function projectPoints(
  matrix: Matrix, points: BatchFloats, fov: number, width: number, height: number,
  options?: BatchOptions & { sx?: BatchFloats; sy?: BatchFloats },
): { points: BatchFloats; sx: BatchFloats; sy: BatchFloats };
/** The sx and sy of projectPoints, the points left as they are. */
export function projectPointsToScreen(
  matrix: Matrix, points: BatchFloats, fov: number, width: number, height: number,
  options?: BatchOptions & { sx?: BatchFloats; sy?: BatchFloats },
): { sx: BatchFloats; sy: BatchFloats };
/** The rays through (sx[i], sy[i]), exactly the bits of unprojectPoint on each, three floats a ray. */
export function unprojectPoints(
  matrix: Matrix, sx: BatchFloats, sy: BatchFloats, fov: number, width: number, height: number,
  options?: { directions?: BatchFloats },
): BatchFloats;

/**
 * sin and cos of x pi/180 with the exact pi, correctly rounded to the
 * nearest double: sinDegrees(30) === 0.5, cosDegrees(90) === 0, the same
 * bits in every engine (unlike Math.sin). Infinities and NaN give NaN.
 */
export function sinDegrees(x: number): number;
export function cosDegrees(x: number): number;

/**
 * The camera at distance from lookAt in the direction of the angles
 * (degrees): azimuth 0, elevation 0 looks toward +z, azimuth 90 stands on
 * the +x side, positive elevations above. At elevation +-90 the camera has
 * no frame ("Vertical").
 */
export function orbitCamera(lookAt: Vec3, distance: number, azimuth: number, elevation: number): { lookFrom: Float32Array; lookAt: Float32Array };
/**
 * orbitCamera's inverse, up to rounding: the distance exactly, the angles by
 * the C library's atan2 compiled into the module (so the same in every
 * engine), the elevation held within +-ORBIT_LARGEST_ELEVATION. null where
 * |LookFrom - LookAt| is zero, infinite or NaN.
 */
export function orbitAngles(lookFrom: Vec3, lookAt: Vec3): { distance: number; azimuth: number; elevation: number } | null;

// The projection stage (viewing/clip.hpp): view points through clip space
// and NDC to window pixels with depth, for OpenGL's, Direct3D's and Vulkan's
// conventions. A Matrix4 is 16 floats, row-major (m[4 * row + col]), acting
// on column vectors; a Vec4 4 floats (x, y, z, w).

export type Matrix4 = Float32Array | readonly number[];
export type Vec4 = Float32Array | readonly [number, number, number, number] | readonly number[];
export type Handedness = "Left" | "Right";
export type DepthRange = "MinusOneToOne" | "ZeroToOne" | "OneToZero";
export interface Conventions {
  handedness: Handedness;
  depth: DepthRange;
  y: "Up" | "Down";
}
export const OPENGL: Readonly<Conventions>;
export const DIRECT3D: Readonly<Conventions>;
export const VULKAN: Readonly<Conventions>;
/** ClipCode's bits: the planes a clip point is outside of. */
export const CLIP_LEFT: number;
export const CLIP_RIGHT: number;
export const CLIP_BOTTOM: number;
export const CLIP_TOP: number;
export const CLIP_NEAR: number;
export const CLIP_FAR: number;
export const CLIP_ALL: number;

export type UpDomain = "Usable" | "Zero" | "OutOfRange" | "AlongView";
/** The frame with up in place of WorldUp (0, 1, 0), for which it is computeFrame's bit for bit. */
export function computeFrameWithUp(lookFrom: Vec3, lookAt: Vec3, up: Vec3): { domain: FrameDomain; matrix: Float32Array; steps: FrameSteps };
/** Why up does or does not give a frame. */
export function checkUpVector(lookFrom: Vec3, lookAt: Vec3, up: Vec3): UpDomain;

/** The view matrix as a Matrix4, exact: Left rows (U | m9), (V | m10), (N | m11), (0 0 0 1); Right negates U and N's rows. */
export function viewMatrix4(view: Matrix, handedness: Handedness): Float32Array;
/** The transpose's order, as OpenGL and GLM keep a matrix. */
export function columnMajor(matrix: Matrix4): Float32Array;
/**
 * The perspective matrix of the full vertical field fovY (degrees), aspect
 * width / height, 0 < near < far (far may be +Infinity). Outside that domain
 * the entries are the formulas' IEEE values.
 */
export function perspectiveMatrix(fovY: number, aspect: number, near: number, far: number, conventions: Conventions): Float32Array;
export function computePerspectiveSteps(fovY: number, aspect: number, near: number, far: number, conventions: Conventions):
  { t: number; reciprocalT: number; depth: number; matrix: Float32Array };
/** The orthographic matrix of the box; an equal pair divides by zero. */
export function orthographicMatrix(left: number, right: number, bottom: number, top: number, near: number, far: number,
  conventions: Conventions): Float32Array;
export function computeOrthographicSteps(left: number, right: number, bottom: number, top: number, near: number, far: number,
  conventions: Conventions): { width: number; height: number; depth: number; matrix: Float32Array };
/** a b, each entry one sum of four products rounded once. */
export function multiplyMatrices(a: Matrix4, b: Matrix4): Float32Array;
/** The clip coordinates of a world point: the view point rounded, then the projection. */
export function clipPoint(view: Matrix4, projection: Matrix4, p: Vec3): Float32Array;
/** The same with one premultiplied matrix (ClipPoint's other form). */
export function clipPointPremultiplied(projectionView: Matrix4, p: Vec3): Float32Array;
/** (x / w, y / w, z / w); w = 0 gives infinities (NaN for a zero component), w < 0 lands mirrored. */
export function ndcOf(clip: Vec4): Float32Array;
/** The window x, y (pixels, y down from viewport's top-left) and depth (0 near, 1 far; reversed for OneToZero). viewport: x, y, width, height. */
export function windowOf(ndc: Vec3, viewport: Vec4, conventions: Conventions): Float32Array;
/** The CLIP_* bits of the planes clip is outside of; a NaN component gives CLIP_ALL. */
export function clipCode(clip: Vec4, depth: DepthRange): number;
/** The part of the segment inside the frustum (homogeneous Liang-Barsky); where none is visible, a and b as given. */
export function clipSegment(a: Vec4, b: Vec4, depth: DepthRange): { visible: boolean; a: Float32Array; b: Float32Array };
/** The six planes left, right, bottom, top, near, far as (a, b, c, d), 24 floats; inside where a x + b y + c z + d >= 0. */
export function frustumPlanes(projectionView: Matrix4, depth: DepthRange): Float32Array;
export type Containment = "Inside" | "Intersecting" | "Outside";
/** Decided in extended precision without rounding; a NaN leaves a plane undecided (Intersecting). */
export function classifySphere(planes: Float32Array | readonly number[], centre: Vec3, radius: number): Containment;
export function classifyBox(planes: Float32Array | readonly number[], lo: Vec3, hi: Vec3): Containment;
/** clipPoint on every point (x, y, z in a row) into clips (4 floats a point; new unless given). */
export function clipPoints(view: Matrix4, projection: Matrix4, points: BatchFloats,
  options?: BatchOptions & { clips?: BatchFloats }): BatchFloats;
/** ndcOf then windowOf on every clip point (4 floats each) into windows (3 floats a point; new unless given). */
export function windowPoints(clips: BatchFloats, viewport: Vec4, conventions: Conventions,
  options?: BatchOptions & { windows?: BatchFloats }): BatchFloats;
