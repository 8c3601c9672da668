// The page: the six fields, read and answered by the library compiled to
// WebAssembly (viewframe-core.js); the camera in the URL; the picture moved
// by pointer, wheel and keys.
'use strict';

(function () {
  const ids = ['from-x', 'from-y', 'from-z', 'at-x', 'at-y', 'at-z'];
  const inputs = ids.map((id) => document.getElementById(id));
  const messages = ids.map((id) => document.getElementById(id + '-message'));
  const element = (id) => document.getElementById(id);
  const view = element('view');
  const defaults = { from: ['3', '3', '-3'], at: ['1', '1', '1'], fov: '60' };
  let core = null;
  let fov = defaults.fov;

  // Calls an entry point of the glue and reads the JSON it hands back.
  function call(name, types, args) {
    const pointer = core.ccall(name, 'number', types, args);
    const text = core.UTF8ToString(pointer);
    core._free(pointer);
    return JSON.parse(text);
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

  function keepUrl() {
    const texts = fieldTexts().map(encodeURIComponent);
    const query = '?from=' + texts.slice(0, 3).join(',') + '&at=' + texts.slice(3).join(',') +
      '&fov=' + encodeURIComponent(fov);
    try {
      history.replaceState(null, '', query);
    } catch (e) {
      // A page opened from a file may not rewrite its address; it still works.
    }
  }

  function update() {
    const [width, height] = pictureSize();
    const answer = call('vf_view', ['string', 'string', 'string', 'string', 'string', 'string', 'string',
      'number', 'number'], fieldTexts().concat([fov, width, height]));
    answer.fields.forEach((text, i) => setMessage(i, text));
    const cameraMessage = answer.camera || (answer.fov ? 'fov in the address: ' + answer.fov : '');
    element('camera-message').textContent = cameraMessage;
    const good = answer.result !== undefined;
    element('stale').hidden = good || element('result').textContent === '';
    if (!good) return;
    element('result').textContent = answer.result;
    element('matrix').textContent = answer.matrix;
    element('steps').textContent = answer.steps;
    // The document's own XML declaration has no place inside a page.
    view.innerHTML = answer.svg.slice(answer.svg.indexOf('<svg'));
    keepUrl();
  }

  // Moves Look From around Look At; a move the library would give no frame
  // for is not made.
  function orbit(yaw, pitch, scale) {
    const answer = call('vf_orbit', ['string', 'string', 'string', 'string', 'string', 'string', 'number',
      'number', 'number'], fieldTexts().concat([yaw, pitch, scale]));
    if (!answer.ok) return;
    answer.from.forEach((text, i) => { inputs[i].value = text; });
    update();
  }

  function readUrl() {
    const params = new URLSearchParams(location.search);
    const triple = (name) => {
      const value = params.get(name);
      if (value === null) return defaults[name];
      const parts = value.split(',');
      return [0, 1, 2].map((i) => (parts[i] === undefined ? '' : parts[i]));
    };
    const texts = triple('from').concat(triple('at'));
    texts.forEach((text, i) => { inputs[i].value = text; });
    if (params.get('fov') !== null) fov = params.get('fov');
  }

  // Pointer drags orbit, two pointers pinch; a frame at most per move.
  const pointers = new Map();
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
    event.preventDefault();
  });
  view.addEventListener('pointermove', (event) => {
    const last = pointers.get(event.pointerId);
    if (!last) return;
    if (pointers.size === 1) {
      schedule(-(event.clientX - last.x) * 0.5, (event.clientY - last.y) * 0.5, 1);
      pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    } else if (pointers.size === 2) {
      const before = spread();
      pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
      const after = spread();
      if (before > 0 && after > 0) schedule(0, 0, before / after);
    }
  });
  const release = (event) => { pointers.delete(event.pointerId); };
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

  inputs.forEach((input) => input.addEventListener('input', update));
  element('camera').addEventListener('submit', (event) => event.preventDefault());
  let resizing = null;
  window.addEventListener('resize', () => {
    clearTimeout(resizing);
    resizing = setTimeout(update, 100);
  });

  createViewframe().then((module) => {
    core = module;
    readUrl();
    update();
    element('status').textContent = '';
    element('status').hidden = true;
    document.body.dataset.ready = 'true';
  }, (error) => {
    element('status').textContent = 'The library could not be loaded: ' + error;
  });
})();
