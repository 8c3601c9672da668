// The page: the six fields of the camera and the field of view, read and
// answered by the library compiled to WebAssembly (viewframe-core.js); the
// camera in the URL; the picture moved by pointer, wheel and keys, and a
// click on it answered with that pixel's ray.
'use strict';

(function () {
  // The camera's six fields, then the field of view.
  const ids = ['from-x', 'from-y', 'from-z', 'at-x', 'at-y', 'at-z', 'fov'];
  const inputs = ids.map((id) => document.getElementById(id));
  const messages = ids.map((id) => document.getElementById(id + '-message'));
  const element = (id) => document.getElementById(id);
  const view = element('view');
  const defaults = { from: ['3', '3', '-3'], at: ['1', '1', '1'], fov: '60' };
  const encoder = new TextEncoder();
  let core = null;

  // Calls an entry point of the glue with texts, then further arguments, and
  // reads the JSON it hands back. The texts go in one block from malloc with
  // their sizes beside it, never on the module's small stack, so that a
  // text of any length, a NUL in it too, reaches the glue whole.
  function call(name, texts, types, args) {
    const encoded = texts.map((text) => encoder.encode(text));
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

  function fieldTexts() {
    return inputs.map((input) => input.value);
  }

  // Integer picture size, 4 : 3 and as wide as its box. The picture is the
  // middle of a square raster (the SVG's view box), so it is not distorted.
  function pictureSize() {
    const width = Math.max(160, Math.min(800, Math.floor(view.clientWidth || 800)));
    return [width, Math.round((width * 3) / 4)];
  }

  function setMessage(index, text) {
    messages[index].textContent = text;
    if (text) {
      inputs[index].setAttribute('aria-invalid', 'true');
    } else {
      inputs[index].removeAttribute('aria-invalid');
    }
  }

  // The address follows the fields once they all hold what they need.
  function keepUrl() {
    const texts = fieldTexts().map(encodeURIComponent);
    const query = '?from=' + texts.slice(0, 3).join(',') + '&at=' + texts.slice(3, 6).join(',') +
      '&fov=' + texts[6];
    element('address-message').textContent = '';
    try {
      history.replaceState(null, '', query);
    } catch (e) {
      // A page opened from a file may not rewrite its address; it still works.
    }
  }

  // The ray of the last click belongs to the picture it was clicked on.
  function clearPick() {
    element('pick').hidden = true;
  }

  // The ray through the centre of the picture's pixel under the pointer, and
  // where it meets the ground, in words and marked on the picture.
  function pick(event) {
    const svg = view.querySelector('svg');
    if (!svg) return;
    const width = Number(svg.getAttribute('width')), height = Number(svg.getAttribute('height'));
    const box = svg.getBoundingClientRect();
    if (!(box.width > 0 && box.height > 0)) return;
    const column = Math.floor(((event.clientX - box.left) * width) / box.width);
    const row = Math.floor(((event.clientY - box.top) * height) / box.height);
    const answer = call('vf_ray', fieldTexts(), ['number', 'number', 'number', 'number'], [width, height, column, row]);
    if (!answer.ok) return;
    element('pick-pixel').textContent = `Pixel (${column}, ${row}) of the picture: raster position ` +
      `(${answer.sx}, ${answer.sy}) on the ${answer.raster[0]} x ${answer.raster[1]} raster`;
    element('pick-ray').textContent = answer.ray;
    element('pick-ground').textContent = answer.ground;
    const pickSection = element('pick');
    pickSection.dataset.sx = answer.sx;
    pickSection.dataset.sy = answer.sy;
    pickSection.hidden = false;
    // The SVG's user units are the raster's pixels: the mark goes at the
    // raster position itself, filled where the ray meets the ground.
    svg.querySelector('.pick')?.remove();
    const mark = document.createElementNS('http://www.w3.org/2000/svg', 'circle');
    mark.setAttribute('class', answer.meets ? 'pick ground' : 'pick');
    mark.setAttribute('cx', answer.sx);
    mark.setAttribute('cy', answer.sy);
    mark.setAttribute('r', '5');
    svg.appendChild(mark);
  }

  function update() {
    clearPick();
    const [width, height] = pictureSize();
    const answer = call('vf_view', fieldTexts(), ['number', 'number'], [width, height]);
    answer.fields.concat([answer.fov]).forEach((text, i) => setMessage(i, text));
    element('camera-message').textContent = answer.camera;
    const good = answer.result !== undefined;
    element('stale').hidden = good || element('result').textContent === '';
    if (!good) return;
    element('result').textContent = answer.result;
    element('matrix').textContent = answer.matrix;
    element('steps').textContent = answer.steps;
    // Only the picture needs the field of view.
    if (answer.svg === undefined) {
      view.replaceChildren();
      return;
    }
    // The document's own XML declaration has no place inside a page.
    view.innerHTML = answer.svg.slice(answer.svg.indexOf('<svg'));
    keepUrl();
  }

  // The orbit's state: azimuth, elevation (degrees) and distance, each a
  // float, around the Look At of the fields; null until a move, and again
  // once a field is typed in, when the next move starts from the angles of
  // the camera the fields hold. Each step is one IEEE operation on these
  // floats rounded by Math.fround, the same in every engine; Look From is
  // OrbitCamera's, in the library.
  let orbitState = null;
  const maxElevation = 89;
  const f32 = Math.fround;

  // An angle in degrees within [0, 360): % is exact.
  function turn(degrees) {
    const rest = degrees % 360;
    return rest < 0 ? rest + 360 : rest;
  }

  // Moves Look From around Look At by yaw and pitch degrees, the distance
  // times scale; a move the library would give no frame for is not made.
  function orbit(yaw, pitch, scale) {
    let state = orbitState;
    if (!state) {
      const start = call('vf_orbit_start', fieldTexts().slice(0, 6), [], []);
      if (!start.ok) return;
      state = { azimuth: f32(Number(start.azimuth)), elevation: f32(Number(start.elevation)),
        distance: f32(Number(start.distance)) };
    }
    const next = {
      azimuth: f32(turn(state.azimuth + yaw)),
      elevation: f32(Math.min(maxElevation, Math.max(-maxElevation, state.elevation + pitch))),
      distance: f32(state.distance * scale),
    };
    const answer = call('vf_orbit', fieldTexts().slice(3, 6), ['number', 'number', 'number'],
      [next.azimuth, next.elevation, next.distance]);
    if (!answer.ok) return;
    answer.from.forEach((text, i) => { inputs[i].value = text; });
    update();
    orbitState = next;
    showOrbit(answer);
  }

  // The state in words, as the program's option that gives the same camera,
  // and in data attributes.
  function showOrbit(answer) {
    const line = element('orbit');
    const numbers = [answer.azimuth, answer.elevation, answer.distance];
    line.textContent = `Around Look At: azimuth ${numbers[0]}°, elevation ${numbers[1]}°, distance ${numbers[2]}, ` +
      `as viewframe --orbit ${numbers.join(' ')} --at ${answer.at.join(' ')}`;
    [line.dataset.azimuth, line.dataset.elevation, line.dataset.distance] = numbers;
    line.hidden = false;
  }

  // The fields from the address, each text as it stands there: the fields
  // judge it. A point that is not three texts separated by commas, or a
  // name given twice, leaves its fields empty and gets a message of its own.
  function readUrl() {
    const params = new URLSearchParams(location.search);
    const malformed = [];
    const texts = (name, count, shape) => {
      const values = params.getAll(name);
      if (values.length === 0) return [].concat(defaults[name]);
      const parts = count === 1 ? values.slice(0, 1) : values[0].split(',');
      if (values.length === 1 && parts.length === count) return parts;
      malformed.push(`"${name}" in the address is not ${shape}`);
      return Array(count).fill('');
    };
    const all = texts('from', 3, 'three numbers separated by commas')
      .concat(texts('at', 3, 'three numbers separated by commas'), texts('fov', 1, 'one number'));
    all.forEach((text, i) => { inputs[i].value = text; });
    element('address-message').textContent = malformed.join('; ');
  }

  // Pointer drags orbit, two pointers pinch; a frame at most per move. A
  // press that moves less than a few pixels is a click.
  const pointers = new Map();
  const dragStart = 4;
  let dragged = false;
  let pending = null;
  function schedule(yaw, pitch, scale) {
    if (pending) {
      pending.yaw += yaw;
      pending.pitch += pitch;
      pending.scale *= scale;
      return;
    }
    pending = { yaw, pitch, scale };
    requestAnimationFrame(() => {
      const move = pending;
      pending = null;
      orbit(move.yaw, move.pitch, move.scale);
    });
  }
  function spread() {
    const [a, b] = [...pointers.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  }
  view.addEventListener('pointerdown', (event) => {
    view.setPointerCapture(event.pointerId);
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pointers.size === 1) dragged = false;
    event.preventDefault();
  });
  view.addEventListener('pointermove', (event) => {
    const last = pointers.get(event.pointerId);
    if (!last) return;
    if (pointers.size === 1) {
      if (!dragged && Math.hypot(event.clientX - last.x, event.clientY - last.y) < dragStart) return;
      dragged = true;
      schedule(-(event.clientX - last.x) * 0.5, (event.clientY - last.y) * 0.5, 1);
      pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    } else if (pointers.size === 2) {
      const before = spread();
      pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
      dragged = true;
      const after = spread();
      if (before > 0 && after > 0) schedule(0, 0, before / after);
    }
  });
  const release = (event) => { pointers.delete(event.pointerId); };
  view.addEventListener('click', (event) => {
    if (!dragged) pick(event);
  });
  view.addEventListener('pointerup', release);
  view.addEventListener('pointercancel', release);
  view.addEventListener('wheel', (event) => {
    event.preventDefault();
    const lines = event.deltaMode === 0 ? event.deltaY / 100 : event.deltaY;
    schedule(0, 0, Math.pow(1.1, Math.max(-5, Math.min(5, lines))));
  }, { passive: false });
  view.addEventListener('keydown', (event) => {
    const moves = {
      ArrowLeft: [5, 0, 1], ArrowRight: [-5, 0, 1], ArrowUp: [0, 5, 1], ArrowDown: [0, -5, 1],
      '+': [0, 0, 1 / 1.1], '=': [0, 0, 1 / 1.1], '-': [0, 0, 1.1], PageUp: [0, 0, 1 / 1.1], PageDown: [0, 0, 1.1],
    };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    orbit(move[0], move[1], move[2]);
  });

  inputs.forEach((input) => input.addEventListener('input', () => {
    orbitState = null;
    element('orbit').hidden = true;
    update();
  }));
  element('camera').addEventListener('submit', (event) => event.preventDefault());
  let resizing = null;
  window.addEventListener('resize', () => {
    clearTimeout(resizing);
    resizing = setTimeout(update, 100);
  });

  createViewframe().then((module) => {
    core = module;
    try {
      readUrl();
      update();
    } catch (error) {
      element('status').textContent = 'The library failed: ' + error;
      return;
    }
    element('status').textContent = '';
    element('status').hidden = true;
    document.body.dataset.ready = 'true';
  }, (error) => {
    element('status').textContent = 'The library could not be loaded: ' + error;
  });
})();
