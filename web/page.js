// The page: the six fields of the camera, the field of view and a point,
// read and answered by the library compiled to WebAssembly
// (viewframe-core.js); the camera, the point and the observer in the URL;
// the camera's picture and the world picture each moved by pointer, wheel
// and keys (the camera around Look At, the observer around where it
// looks), and a click on the camera's picture answered with that pixel's
// ray, drawn in the world picture too. With the projection stage: its
// fields (in the URL too), the NDC cube as a third picture, moved as the
// world picture is, the point's clip, NDC and window lines and the 4x4
// matrices, whose GLSL a button copies.
'use strict';

(function () {
  // The camera's six fields, the field of view, then the point's three.
  const ids = ['from-x', 'from-y', 'from-z', 'at-x', 'at-y', 'at-z', 'fov', 'point-x', 'point-y', 'point-z'];
  const inputs = ids.map((id) => document.getElementById(id));
  const messages = ids.map((id) => document.getElementById(id + '-message'));
  const element = (id) => document.getElementById(id);
  const view = element('view');
  const world = element('world');
  const ndc = element('ndc');
  // The stage's fields; the texts it gives the glue are stageTexts'.
  const stage = {
    shown: element('stage'), near: element('near'), far: element('far'), orthographic: element('orthographic'),
    perspective: element('perspective'), height: element('height'), convention: element('convention'),
    reversed: element('reversed-z'),
  };
  // The fields whose complaints the glue gives, in its order.
  const stageJudged = ['near', 'far', 'height', 'convention'];
  const stageDefaults = { near: '0.1', far: '100', height: '2', convention: 'direct3d' };
  // The NDC picture's observer, as the world picture's: placed by a move or
  // the address, else null; and what it last showed.
  let ndcObserver = null;
  let ndcSeen = null;
  const defaults = { from: ['3', '3', '-3'], at: ['1', '1', '1'], fov: '60', point: ['', '', ''] };
  // The observer's three texts once a move has placed it (or the address
  // has), else null: the world picture's own default, which follows the
  // camera.
  let observer = null;
  // The world picture's observer and the point it looks at, as last drawn.
  let seen = null;
  // While the address holds something the fields could not take, it is left
  // as it is until the next change.
  let addressKept = false;
  let core = null;

  const call = (name, texts, types, args) => callGlue(core, name, texts, types, args);

  // The camera's six texts and the field of view.
  function fieldTexts() {
    return inputs.slice(0, 7).map((input) => input.value);
  }

  function pointTexts() {
    return inputs.slice(7).map((input) => input.value);
  }

  // Everything the glue draws from, in its order: the camera, the field of
  // view, the point, the observer (all empty: the default).
  function pageTexts() {
    return fieldTexts().concat(pointTexts(), observer || ['', '', ''], stageTexts(), ndcObserver || ['', '', '']);
  }

  // Whether the stage is shown, near, far, orthographic, height,
  // convention, reversed depth: an empty text is "no" for the three
  // switches.
  function stageTexts() {
    const on = (input) => (input.checked ? 'on' : '');
    return [on(stage.shown), stage.near.value, stage.far.value, on(stage.orthographic), stage.height.value,
      stage.convention.value, on(stage.reversed)];
  }

  // The fields of the stage stand only while it is shown; the height only
  // for a box.
  function enableStage() {
    element('stage-fields').hidden = !stage.shown.checked;
    stage.height.disabled = !stage.orthographic.checked;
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

  // The address follows the fields once they all hold what they need; the
  // point where one is typed, the observer where a move has placed it.
  function keepUrl() {
    if (addressKept) return;
    const texts = fieldTexts().map(encodeURIComponent);
    let query = '?from=' + texts.slice(0, 3).join(',') + '&at=' + texts.slice(3, 6).join(',') +
      '&fov=' + texts[6];
    if (pointTexts().some((text) => text !== '')) query += '&point=' + pointTexts().map(encodeURIComponent).join(',');
    if (observer) query += '&observer=' + observer.map(encodeURIComponent).join(',');
    if (stage.shown.checked) {
      query += '&near=' + encodeURIComponent(stage.near.value) + '&far=' + encodeURIComponent(stage.far.value);
      if (stage.orthographic.checked) query += '&ortho=' + encodeURIComponent(stage.height.value);
      query += '&convention=' + encodeURIComponent(stage.convention.value);
      if (stage.reversed.checked) query += '&reversed-z';
      if (ndcObserver) query += '&ndc-observer=' + ndcObserver.map(encodeURIComponent).join(',');
    }
    element('address-message').textContent = '';
    address.want(query);
  }

  // The address is rewritten as the view changes, but a browser refuses a
  // page that rewrites it too often (Chromium throws past 200 times in
  // 10 s): past a budget of writes in the last 10 s the page writes at most
  // every quarter second, the last query always, and a refused write is
  // tried again a little later, so that the address catches up once the
  // moves stop.
  const address = (() => {
    const window_ = 10000, budget = 150, spacing = 250, retry = 1000, tries = 20;
    const written = [];  // the times of the writes within the last window
    let wanted = null, timer = null, refused = 0;
    function write() {
      timer = null;
      if (wanted === null) return;
      const now = performance.now();
      while (written.length && written[0] <= now - window_) written.shift();
      const wait = written.length < budget ? 0 : written.at(-1) + spacing - now;
      if (wait > 0) {
        timer = setTimeout(write, wait);
        return;
      }
      try {
        history.replaceState(null, '', wanted);
        written.push(now);
        wanted = null;
        refused = 0;
      } catch (e) {
        // A page opened from a file may never rewrite its address; it still
        // works. One over the browser's limit can once the limit has passed.
        if (++refused < tries) timer = setTimeout(write, retry);
      }
    }
    // On leaving, what is still to be written is tried at once.
    window.addEventListener('pagehide', () => {
      clearTimeout(timer);
      write();
    });
    return {
      want(query) {
        wanted = query;
        if (timer === null) write();
      },
    };
  })();

  // The pixel last clicked, {column, row}, while its ray is shown: it
  // belongs to the camera's picture it was clicked on, and stays through a
  // move of the observer or a new point.
  let picked = null;
  function clearPick() {
    element('pick').hidden = true;
    picked = null;
  }

  // An SVG document in a page: its own XML declaration has no place there.
  function show(box, svg) {
    box.innerHTML = svg.slice(svg.indexOf('<svg'));
    if (box === world) showLegend(world, legendList);
    if (box === ndc) showLegend(ndc, element('ndc-legend'));
  }

  // The world picture's legend once more below it, for when the picture is
  // drawn too narrow for its own: its 13 units of type are read at 9 px and
  // more only where the picture is 560 px wide or wider.
  const legendList = element('world-legend');
  const kLegibleWidth = 560;
  function showLegend(box, list) {
    const svgNs = 'http://www.w3.org/2000/svg';
    list.replaceChildren(...[...box.querySelectorAll('svg .legend text')].map((label) => {
      const item = document.createElement('li');
      const swatch = document.createElementNS(svgNs, 'svg');
      swatch.setAttribute('viewBox', '0 0 30 12');
      const key = label.previousElementSibling.cloneNode();
      if (key.tagName === 'circle') {
        key.setAttribute('cx', '15');
        key.setAttribute('cy', '6');
      } else {
        key.setAttribute('d', 'M3 6h24');
      }
      swatch.appendChild(key);
      item.append(swatch, label.textContent);
      return item;
    }));
    narrowLegend(box);
  }
  function narrowLegend(box) {
    box.classList.toggle('narrow', box.clientWidth > 0 && box.clientWidth < kLegibleWidth);
  }
  new ResizeObserver(() => narrowLegend(world)).observe(world);
  new ResizeObserver(() => narrowLegend(ndc)).observe(ndc);

  // The ray through the centre of the picture's pixel under the pointer.
  function pick(event) {
    const svg = view.querySelector('svg');
    if (!svg) return;
    const width = Number(svg.getAttribute('width')), height = Number(svg.getAttribute('height'));
    const box = svg.getBoundingClientRect();
    if (!(box.width > 0 && box.height > 0)) return;
    pickPixel(Math.floor(((event.clientX - box.left) * width) / box.width),
      Math.floor(((event.clientY - box.top) * height) / box.height));
  }

  // The ray through the centre of the camera's picture's pixel and where it
  // meets the ground, in words, marked on the picture and drawn in the world.
  function pickPixel(column, row) {
    const svg = view.querySelector('svg');
    if (!svg) return;
    const width = Number(svg.getAttribute('width')), height = Number(svg.getAttribute('height'));
    const answer = call('vf_ray', pageTexts(), ['number', 'number', 'number', 'number'], [width, height, column, row]);
    if (!answer.ok) return;
    picked = { column, row };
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
    if (answer.world !== undefined) show(world, answer.world);
  }

  // Everything the page shows, from the fields and the observer. A new
  // camera takes the clicked ray away; a new point or observer (keepPick)
  // draws it again.
  function update(keepPick = false) {
    const again = keepPick ? picked : null;
    clearPick();
    const [width, height] = pictureSize();
    const answer = call('vf_view', pageTexts(), ['number', 'number'], [width, height]);
    answer.fields.concat([answer.fov], answer.point).forEach((text, i) => setMessage(i, text));
    answer.stage_fields.forEach((text, i) => {
      const name = stageJudged[i];
      element(name + '-message').textContent = text;
      if (text) {
        stage[name].setAttribute('aria-invalid', 'true');
      } else {
        stage[name].removeAttribute('aria-invalid');
      }
    });
    element('camera-message').textContent = answer.camera;
    const good = answer.result !== undefined;
    element('stale').hidden = good || element('result').textContent === '';
    if (!good) return;
    showStage(answer);
    element('result').textContent = answer.result;
    // Near the vertical the frame is not orthonormal to float precision.
    element('skew').textContent = answer.skew;
    element('skew').hidden = answer.skew === '';
    element('matrix').textContent = answer.matrix;
    element('steps').textContent = answer.steps;
    // Only the pictures and the point's lines need the field of view.
    element('point-result').textContent = (answer.point_lines || '') + (answer.stage_point || '');
    element('point-section').hidden = answer.point_lines === undefined;
    element('world-message').textContent = answer.observer || '';
    seen = answer.world === undefined ? null : { from: answer.seen, at: answer.target };
    showObserver();
    if (answer.svg === undefined) {
      view.replaceChildren();
      world.replaceChildren();
      return;
    }
    show(view, answer.svg);
    if (answer.world === undefined) {
      world.replaceChildren();
    } else {
      show(world, answer.world);
    }
    keepUrl();
    if (again) pickPixel(again.column, again.row);
  }

  // The stage's line, matrices and NDC picture, where the answer has a stage.
  function showStage(answer) {
    const has = answer.stage !== undefined;
    element('stage-section').hidden = !has;
    element('ndc-side').hidden = !has;
    element('stage-line').textContent = answer.stage || '';
    element('matrix4').textContent = answer.matrix4 || '';
    element('copy-glsl').dataset.text = answer.glsl || '';
    element('copy-said').textContent = '';
    element('ndc-message').textContent = answer.ndc_observer || '';
    element('ndc-faces').textContent = answer.ndc_faces || '';
    ndcSeen = answer.ndc === undefined ? null : { from: answer.ndc_seen, at: answer.ndc_target };
    if (answer.ndc === undefined) {
      ndc.replaceChildren();
      element('ndc-legend').replaceChildren();
    } else {
      show(ndc, answer.ndc);
    }
    const line = element('ndc-observer-line');
    element('ndc-observer-default').hidden = !ndcObserver || !has;
    line.textContent = !ndcSeen ? '' : ndcObserver
      ? `The observer stands at (${ndcSeen.from.join(', ')}) in NDC.`
      : `The observer stands at (${ndcSeen.from.join(', ')}) in NDC: on the side of the lower depth, right of and above the cube.`;
    if (ndcSeen) {
      line.dataset.from = ndcSeen.from.join(' ');
      line.dataset.at = ndcSeen.at.join(' ');
    }
  }

  // Where the observer stands, and whether by default.
  function showObserver() {
    const line = element('observer');
    element('observer-default').hidden = !observer;
    if (!seen) {
      line.textContent = '';
      return;
    }
    const at = `(${seen.from.join(', ')})`;
    line.textContent = observer
      ? `The observer stands at ${at}, as viewframe --observer ${seen.from.join(' ')} places it.`
      : `The observer stands at ${at}: behind, right of and above the camera, far enough back to show it whole.`;
    line.dataset.from = seen.from.join(' ');
    line.dataset.at = seen.at.join(' ');
  }

  // The orbit's state: azimuth, elevation (degrees) and distance, each a
  // float, around the Look At of the fields; null until a move, and again
  // once a field is typed in, when the next move starts from the angles of
  // the camera the fields hold. Each step is one IEEE operation on these
  // floats rounded by Math.fround, the same in every engine; Look From is
  // OrbitCamera's, in the library, and the elevation is held within the
  // library's largest.
  let orbitState = null;
  const f32 = Math.fround;

  // An angle in degrees within [0, 360): % is exact.
  function turn(degrees) {
    const rest = degrees % 360;
    return rest < 0 ? rest + 360 : rest;
  }

  // One step of an orbit of the eye (from, three texts) around the point it
  // looks at (at): by yaw and pitch degrees, the distance times scale, from
  // state (null: from the angles of from). Returns {state, answer} of
  // vf_orbit, or null for a move the library would give no frame for.
  function orbitStep(state, from, at, yaw, pitch, scale) {
    if (!state) {
      const start = call('vf_orbit_start', from.concat(at), [], []);
      if (!start.ok) return null;
      state = { azimuth: f32(Number(start.azimuth)), elevation: f32(Number(start.elevation)),
        distance: f32(Number(start.distance)) };
    }
    const largest = core._vf_largest_elevation();
    const next = {
      azimuth: f32(turn(state.azimuth + yaw)),
      elevation: f32(Math.min(largest, Math.max(-largest, state.elevation + pitch))),
      distance: f32(state.distance * scale),
    };
    const answer = call('vf_orbit', at, ['number', 'number', 'number'], [next.azimuth, next.elevation, next.distance]);
    return answer.ok ? { state: next, answer } : null;
  }

  // Moves Look From around Look At.
  function orbit(yaw, pitch, scale) {
    const texts = fieldTexts();
    const step = orbitStep(orbitState, texts.slice(0, 3), texts.slice(3, 6), yaw, pitch, scale);
    if (!step) return;
    step.answer.from.forEach((text, i) => { inputs[i].value = text; });
    addressKept = false;
    // The observer looks at the midpoint of Look From and Look At, which moved.
    observerState = null;
    update();
    orbitState = step.state;
    showOrbit(step.answer);
  }

  // Moves the observer around the point it looks at; the camera stays.
  let observerState = null;
  function orbitObserver(yaw, pitch, scale) {
    if (!seen) return;
    const step = orbitStep(observerState, seen.from, seen.at, yaw, pitch, scale);
    if (!step) return;
    observer = step.answer.from;
    addressKept = false;
    update(true);
    observerState = step.state;
  }

  // Moves the NDC picture's observer around the cube's centre.
  let ndcState = null;
  function orbitNdcObserver(yaw, pitch, scale) {
    if (!ndcSeen) return;
    const step = orbitStep(ndcState, ndcSeen.from, ndcSeen.at, yaw, pitch, scale);
    if (!step) return;
    ndcObserver = step.answer.from;
    addressKept = false;
    update(true);
    ndcState = step.state;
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

  // The names the address may hold.
  const addressNames = ['from', 'at', 'fov', 'point', 'observer', 'near', 'far', 'ortho', 'convention', 'reversed-z',
    'ndc-observer'];
  const stageNames = addressNames.slice(5);

  // The fields from the address, each text as it stands there: the fields
  // judge it. A point that is not three texts separated by commas, or a
  // name given twice, leaves its fields empty and gets a message of its own;
  // an address that gives one of Look From and Look At, or something else
  // without them, gets a message and the default for what it lacks; a name
  // the page does not read gets a message.
  function readUrl() {
    const params = new URLSearchParams(location.search);
    const malformed = [];
    const unknown = [...new Set(params.keys())].filter((name) => !addressNames.includes(name));
    unknown.forEach((name) => {
      malformed.push(`"${name}" in the address is not one of ${addressNames.join(', ')}`);
    });
    const missing = ['from', 'at'].filter((name) => !params.has(name));
    if (missing.length < 2 || addressNames.slice(2).some((name) => params.has(name))) {
      if (missing.length === 1) malformed.push(`"${missing[0]}" is missing from the address: the default is shown`);
      if (missing.length === 2) malformed.push('"from" and "at" are missing from the address: the defaults are shown');
    }
    const texts = (name, count, shape) => {
      const values = params.getAll(name);
      if (values.length === 0) return [].concat(defaults[name]);
      const parts = count === 1 ? values.slice(0, 1) : values[0].split(',');
      if (values.length === 1 && parts.length === count) return parts;
      malformed.push(`"${name}" in the address is not ${shape}`);
      return Array(count).fill('');
    };
    const all = texts('from', 3, 'three numbers separated by commas')
      .concat(texts('at', 3, 'three numbers separated by commas'), texts('fov', 1, 'one number'),
        texts('point', 3, 'three numbers separated by commas'));
    all.forEach((text, i) => { inputs[i].value = text; });
    // An observer the address cannot give stands where it would by default.
    if (params.has('observer')) {
      const given = texts('observer', 3, 'three numbers separated by commas');
      observer = given.some((text) => text !== '') ? given : null;
    }
    readStageUrl(params, texts, malformed);
    element('address-message').textContent = malformed.join('; ');
    addressKept = malformed.length > 0;
  }

  // The stage from the address: shown where any of its names is there, each
  // field from its name or its default.
  function readStageUrl(params, texts, malformed) {
    stage.shown.checked = stageNames.some((name) => params.has(name));
    if (!stage.shown.checked) return;
    const one = (name, field) => {
      if (!params.has(name)) return stageDefaults[field];
      const value = params.getAll(name);
      if (value.length === 1) return value[0];
      malformed.push(`"${name}" in the address is not ${name === 'convention' ? 'one name' : 'one number'}`);
      return '';
    };
    stage.near.value = one('near', 'near');
    stage.far.value = one('far', 'far');
    stage.orthographic.checked = params.has('ortho');
    stage.perspective.checked = !params.has('ortho');
    stage.height.value = one('ortho', 'height');
    // A convention the page does not know is kept, to be named beside its field.
    const convention = one('convention', 'convention');
    if (![...stage.convention.options].some((option) => option.value === convention)) {
      stage.convention.add(new Option(convention, convention));
    }
    stage.convention.value = convention;
    const reversed = params.getAll('reversed-z');
    stage.reversed.checked = reversed.length > 0;
    if (reversed.some((value) => value !== '') || reversed.length > 1) {
      malformed.push('"reversed-z" in the address takes no value and is given once');
    }
    if (params.has('ndc-observer')) {
      const given = texts('ndc-observer', 3, 'three numbers separated by commas');
      ndcObserver = given.some((text) => text !== '') ? given : null;
    }
  }

  // A picture's controls: pointer drags call move(yaw, pitch, scale), two
  // pointers pinch, a frame at most per move; the wheel, and the arrow keys,
  // + and - with the picture focused. A press that moves less than a few
  // pixels is a click, handed to click.
  function controls(box, move, click) {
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
        const next = pending;
        pending = null;
        move(next.yaw, next.pitch, next.scale);
      });
    }
    function spread() {
      const [a, b] = [...pointers.values()];
      return Math.hypot(a.x - b.x, a.y - b.y);
    }
    box.addEventListener('pointerdown', (event) => {
      box.setPointerCapture(event.pointerId);
      pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
      if (pointers.size === 1) dragged = false;
      event.preventDefault();
    });
    box.addEventListener('pointermove', (event) => {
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
    box.addEventListener('click', (event) => {
      if (!dragged && click) click(event);
    });
    box.addEventListener('pointerup', release);
    box.addEventListener('pointercancel', release);
    box.addEventListener('wheel', (event) => {
      event.preventDefault();
      const lines = event.deltaMode === 0 ? event.deltaY / 100 : event.deltaY;
      schedule(0, 0, Math.pow(1.1, Math.max(-5, Math.min(5, lines))));
    }, { passive: false });
    box.addEventListener('keydown', (event) => {
      const moves = {
        ArrowLeft: [5, 0, 1], ArrowRight: [-5, 0, 1], ArrowUp: [0, 5, 1], ArrowDown: [0, -5, 1],
        '+': [0, 0, 1 / 1.1], '=': [0, 0, 1 / 1.1], '-': [0, 0, 1.1], PageUp: [0, 0, 1 / 1.1], PageDown: [0, 0, 1.1],
      };
      const step = moves[event.key];
      if (!step) return;
      event.preventDefault();
      move(step[0], step[1], step[2]);
    });
  }
  controls(view, orbit, pick);
  controls(world, orbitObserver, null);
  controls(ndc, orbitNdcObserver, null);

  // A typed camera ends both orbits (the observer's target moves with it);
  // a typed point keeps them and the clicked ray.
  inputs.forEach((input, i) => input.addEventListener('input', () => {
    addressKept = false;
    if (i >= 7) {
      update(true);
      return;
    }
    orbitState = null;
    observerState = null;
    element('orbit').hidden = true;
    update();
  }));
  // A stage field keeps the camera, the observers and the clicked ray.
  for (const input of Object.values(stage)) {
    input.addEventListener(input.tagName === 'SELECT' || input.type !== 'text' ? 'change' : 'input', () => {
      addressKept = false;
      enableStage();
      update(true);
    });
  }
  element('ndc-observer-default').addEventListener('click', () => {
    ndcObserver = null;
    ndcState = null;
    addressKept = false;
    update(true);
  });
  // What the button copies is the GLSL of the matrices shown.
  element('copy-glsl').addEventListener('click', async () => {
    const said = element('copy-said');
    try {
      await navigator.clipboard.writeText(element('copy-glsl').dataset.text);
      said.textContent = 'Copied.';
    } catch (error) {
      said.textContent = 'The browser did not let the page copy: ' + error.message;
    }
  });
  element('observer-default').addEventListener('click', () => {
    observer = null;
    observerState = null;
    addressKept = false;
    update(true);
  });
  element('camera').addEventListener('submit', (event) => event.preventDefault());
  let resizing = null;
  window.addEventListener('resize', () => {
    clearTimeout(resizing);
    resizing = setTimeout(update, 100);
  });

  startWithGlue((module) => {
    core = module;
    readUrl();
    enableStage();
    update();
  });
})();
