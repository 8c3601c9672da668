// The page in headless Chromium, served from build/web, against the console
// program: every text the page shows for a camera is the one viewframe prints
// for it, and its floats the same bits.
//   VIEWFRAME      the console program (default build/default/viewframe)
//   VIEWFRAME_WEB  the built page (default build/web)

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, pageDir, program, run, serve, skip } from './harness.mjs';

// The console's answer for a camera given as six texts.
function consoleFor(texts, extra = []) {
  return run(['--from', ...texts.slice(0, 3), '--at', ...texts.slice(3), ...extra]);
}

// The twelve floats of a --matrix text, as their bits.
function matrixBits(text) {
  const rows = text.trim().split('\n').slice(1);
  const numbers = rows.flatMap((row) => row.replace('|', ' ').trim().split(/\s+/).slice(1));
  assert.equal(numbers.length, 12, `twelve elements in:\n${text}`);
  return numbers.map(floatBits);
}

function floatBits(x) {
  const view = new DataView(new ArrayBuffer(4));
  view.setFloat32(0, Number(x));
  return view.getUint32(0).toString(16).padStart(8, '0');
}

// The frame's formulas with every operation in double and every stored value
// a float: the shortcut a port to JavaScript would take.
function doubleModelFrame(fromNumbers, atNumbers) {
  const f = Math.fround;
  const from = fromNumbers.map(f), at = atNumbers.map(f);
  const length = (v) => f(Math.sqrt((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]));
  const normalized = (v) => {
    const l = length(v);
    return v.map((c) => f(c / l));
  };
  const negatedDot = (a, p) => f(-((a[0] * p[0] + a[1] * p[1]) + a[2] * p[2]));
  let n = normalized([0, 1, 2].map((i) => f(from[i] - at[i]))).map((c) => -c);
  let v = normalized([0, 1, 0]);
  n = normalized(n);
  const d = f((v[0] * n[0] + v[1] * n[1]) + v[2] * n[2]);
  v = normalized([0, 1, 2].map((i) => f(v[i] - d * n[i])));
  const u = normalized([f(v[1] * n[2] - v[2] * n[1]), f(v[2] * n[0] - v[0] * n[2]), f(v[0] * n[1] - v[1] * n[0])]);
  // In the order --matrix prints: rows U | m[9], V | m[10], N | m[11].
  return [...u, negatedDot(u, from), ...v, negatedDot(v, from), ...n, negatedDot(n, from)];
}

describe('the page in a browser', { skip }, () => {
  let server, browser, page, base, profile;
  const foreign = [];

  before(async () => {
    accessSync(program, constants.X_OK);
    accessSync(join(pageDir, 'index.html'));
    server = await serve();
    base = `http://127.0.0.1:${server.address().port}/index.html`;
    profile = mkdtempSync(join(tmpdir(), 'viewframe-chromium-'));
    browser = await launch(profile);
    page = await browser.newPage();
    await page.setViewport({ width: 860, height: 900 });
    // Everything the page needs is its own: nothing from elsewhere.
    page.on('request', (request) => {
      const url = request.url();
      // The module comes embedded in its script, as a data: address.
      if (!url.startsWith(`http://127.0.0.1:${server.address().port}/`) && !url.startsWith('data:')) foreign.push(url);
    });
  });

  after(async () => {
    assert.deepEqual(foreign, [], 'the page fetched something from elsewhere');
    await browser?.close();
    server?.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });

  async function open(query) {
    await page.goto(base + query);
    await page.waitForSelector('body[data-ready="true"]');
  }
  const text = (id) => page.$eval('#' + id, (e) => e.textContent);
  // The camera's six fields.
  const fields = () => page.$$eval('input[id^="from-"], input[id^="at-"]', (inputs) => inputs.map((i) => i.value));
  async function typeInto(id, value) {
    await page.click('#' + id, { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.keyboard.type(value);
  }
  // A text put in a field at once, as a paste would.
  async function fill(id, value) {
    await page.evaluate((id, value) => {
      const input = document.getElementById(id);
      input.value = value;
      input.dispatchEvent(new Event('input'));
    }, id, value);
  }
  const frames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

  // The page's texts for the camera it shows equal the console's for its fields.
  // The result block as the program prints it: the program says a frame's
  // skew after the block, the page beside the frame.
  async function printedResult() {
    const skewed = !(await page.$eval('#skew', (e) => e.hidden));
    return await text('result') + (skewed ? `\n${await text('skew')}\n` : '');
  }

  async function assertLikeConsole() {
    const texts = await fields();
    const plain = consoleFor(texts);
    assert.equal(plain.status, 0, plain.err);
    assert.equal(await printedResult(), plain.out);
    const withMatrix = consoleFor(texts, ['--matrix']);
    const matrix = await text('matrix');
    assert.ok(withMatrix.out.endsWith(matrix), `--matrix prints\n${withMatrix.out}\nthe page\n${matrix}`);
    assert.deepEqual(matrixBits(matrix), matrixBits(withMatrix.out.slice(plain.out.length)));
    const explained = consoleFor(texts, ['--explain']);
    const steps = await text('steps');
    assert.ok(steps.length > 0 && explained.out.endsWith(steps), `--explain prints\n${explained.out}\nthe page\n${steps}`);
    return { texts, bits: matrixBits(matrix) };
  }

  test('the worked example through the URL', async () => {
    await open('?from=3,3,-3&at=1,1,1&fov=60');
    assert.deepEqual(await fields(), ['3', '3', '-3', '1', '1', '1']);
    const { bits } = await assertLikeConsole();
    assert.deepEqual(bits.slice(0, 3), ['3f64f92e', '00000000', '3ee4f92e']);  // U = (0.89, 0, 0.45)
    assert.deepEqual(doubleModelFrame([3, 3, -3], [1, 1, 1]).map(floatBits), bits);
    // The picture: the --svg document's lines and labels, at the same size
    // and field of view.
    const dir = mkdtempSync(join(tmpdir(), 'viewframe-svg-'));
    try {
      for (const fov of ['60', '25.5']) {
        await open(`?from=3,3,-3&at=1,1,1&fov=${fov}`);
        const svg = await page.$eval('#view svg', (e) => e.outerHTML);
        assert.match(svg, /width="800" height="600" viewBox="0 100 800 600"/);
        const r = run(['--from', '3', '3', '-3', '--at', '1', '1', '1', '--fov', fov, '--svg', join(dir, 'v.svg')]);
        assert.equal(r.status, 0, r.err);
        const file = readFileSync(join(dir, 'v.svg'), 'utf8');
        // The page's DOM writes <line ...> where the file has <line .../>.
        const drawn = (s) => s.match(/<(line|text) [^>]*>/g).map((tag) => tag.replace(/\s*\/>$/, '>'));
        assert.ok(drawn(file).length > 10);
        assert.deepEqual(drawn(svg), drawn(file));
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  test('an engine without WebAssembly SIMD gets the module without it, and the same page', async () => {
    const without = await browser.newPage();
    await without.setViewport({ width: 860, height: 900 });
    await without.evaluateOnNewDocument(() => {
      WebAssembly.validate = () => false;
    });
    const shown = (p) => p.$eval('main', (e) => e.innerHTML);
    const core = (p) => p.$eval('body', (e) => e.dataset.core);
    try {
      for (const query of ['?from=3,3,-3&at=1,1,1&fov=60&point=2,0,2',
        '?from=-7.25,2.5,11&at=0.125,-3,0.5&fov=25.5&point=1,1,1&near=0.1&far=inf&convention=direct3d&reversed-z']) {
        await open(query);
        assert.equal(await core(page), 'viewframe-core.js');
        await without.goto(base + query);
        await without.waitForSelector('body[data-ready="true"]');
        assert.equal(await core(without), 'viewframe-core-no-simd.js');
        assert.match(await shown(page), /<svg/);
        assert.equal(await shown(without), await shown(page), query);
      }
    } finally {
      await without.close();
    }
  });

  test('a square is square on the screen', async () => {
    // Facing the origin, the X and Y axes (2 long) are as long as each other.
    await open('?from=0,0,-5&at=0,0,0&fov=60');
    const box = (part) => page.$eval(`#view svg line.${part}`, (e) => {
      const r = e.getBoundingClientRect();
      return { width: r.width, height: r.height };
    });
    const [x, y] = [await box('axis-x'), await box('axis-y')];
    assert.ok(x.width > 100, JSON.stringify(x));
    assert.ok(Math.abs(x.width - y.height) < 0.5, `X ${JSON.stringify(x)}, Y ${JSON.stringify(y)}`);
  });

  test('typing: a new camera, a bad number, a camera with no frame', async () => {
    await open('?from=3,3,-3&at=1,1,1');
    await typeInto('from-x', '4.5');
    const { texts } = await assertLikeConsole();
    assert.equal(texts[0], '4.5');
    assert.match(page.url(), /\?from=4\.5,3,-3&at=1,1,1&fov=60$/);
    const good = await text('result');

    await typeInto('from-y', '3x');
    const bad = consoleFor(['4.5', '3x', '-3', '1', '1', '1']);
    assert.equal(bad.status, 2);
    const message = await text('from-y-message');
    assert.equal(message, '"3x" is not a number');
    assert.ok(bad.err.includes(message), bad.err);
    assert.equal(await page.$eval('#from-y', (e) => e.getAttribute('aria-invalid')), 'true');
    assert.equal(await text('result'), good);
    assert.equal(await page.$eval('#stale', (e) => e.hidden), false);

    await typeInto('from-y', '3');
    await typeInto('at-x', '4.5');
    await typeInto('at-y', '3');
    const before = await text('result');
    await typeInto('at-z', '-3');
    const same = consoleFor(['4.5', '3', '-3', '4.5', '3', '-3']);
    assert.equal(same.status, 2);
    const cameraMessage = await text('camera-message');
    assert.equal(cameraMessage, 'Look At equals Look From: there is no viewing direction');
    assert.ok(same.err.includes(cameraMessage), same.err);
    assert.equal(await text('result'), before);

    await typeInto('at-y', '1e39');
    assert.equal(await text('at-y-message'), '"1e39" is outside the float range');
    await typeInto('at-y', '');
    assert.equal(await text('at-y-message'), 'a number is needed');
    const shown = await page.evaluate(() => document.body.innerText);
    assert.doesNotMatch(shown, /nan/i);
  });

  test('a drag orbits Look From around Look At, the distance kept', async () => {
    await open('?from=3,3,-3&at=1,1,1');
    const distance = (t) => Math.hypot(t[0] - t[3], t[1] - t[4], t[2] - t[5]);
    const start = (await fields()).map(Number);
    const box = await page.$eval('#view', (e) => {
      e.scrollIntoView({ block: 'center' });
      const r = e.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await page.mouse.move(box.x, box.y);
    await page.mouse.down();
    await page.mouse.move(box.x + 120, box.y + 200, { steps: 12 });
    await page.mouse.up();
    await frames();
    assert.equal(await page.$eval('#pick', (e) => e.hidden), true, 'a drag is not a click');
    const moved = (await fields()).map(Number);
    assert.notDeepEqual(moved.slice(0, 3), start.slice(0, 3));
    assert.deepEqual(moved.slice(3), start.slice(3));
    assert.ok(Math.abs(distance(moved) / distance(start) - 1) < 1e-6, `${moved}`);
    // Dragged far down the camera stops short of straight above Look At.
    assert.ok(moved[1] > start[1] && moved[1] - moved[4] < distance(moved));
    await assertLikeConsole();
    assert.match(page.url(), new RegExp(`from=${(await fields()).slice(0, 3).join(',').replace(/[.+]/g, '\\$&')}&`));

    // The wheel moves it farther, the keys around and nearer.
    await page.mouse.move(box.x, box.y);
    await page.mouse.wheel({ deltaY: 100 });
    await frames();
    const farther = (await fields()).map(Number);
    assert.ok(Math.abs(distance(farther) / distance(moved) - 1.1) < 1e-6);
    await page.focus('#view');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('+');
    const keyed = (await fields()).map(Number);
    assert.ok(Math.abs(distance(keyed) / distance(farther) - 1 / 1.1) < 1e-6);
    await assertLikeConsole();
  });

  // The Look From texts of viewframe --orbit, from the title of its --svg.
  function orbitLookFrom(angles, at) {
    const dir = mkdtempSync(join(tmpdir(), 'viewframe-orbit-'));
    try {
      const r = run(['--orbit', ...angles, '--at', ...at, '--svg', join(dir, 'v.svg')]);
      assert.equal(r.status, 0, r.err);
      const title = readFileSync(join(dir, 'v.svg'), 'utf8').match(/<title>viewframe: Look From \((.*?)\), Look At/);
      assert.ok(title, 'the --svg title names Look From');
      return { out: r.out, from: title[1].split(', ') };
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }

  // The page's orbit state, as its line shows it and its data attributes hold it.
  async function orbitState() {
    return page.$eval('#orbit', (e) => ({ hidden: e.hidden, text: e.textContent,
      angles: [e.dataset.azimuth, e.dataset.elevation, e.dataset.distance] }));
  }

  test('a drag sequence gives the Look From of --orbit with the page\'s angles', async () => {
    await open('?from=3,3,-3&at=1,1,1');
    assert.equal((await orbitState()).hidden, true);
    const box = await page.$eval('#view', (e) => {
      e.scrollIntoView({ block: 'center' });
      const r = e.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    const f = Math.fround;
    const steps = [[60, -30], [-170, 45], [300, 10], [-25, 400]];
    let last = null;
    for (const [dx, dy] of steps) {
      await page.mouse.move(box.x, box.y);
      await page.mouse.down();
      await page.mouse.move(box.x + dx, box.y + dy, { steps: 7 });
      await page.mouse.up();
      await frames();
      const state = await orbitState();
      assert.equal(state.hidden, false);
      const texts = await fields();
      const orbit = orbitLookFrom(state.angles, texts.slice(3));
      assert.deepEqual(texts.slice(0, 3), orbit.from, `--orbit ${state.angles}`);
      assert.equal(await printedResult(), orbit.out);
      assert.equal(state.text, `Around Look At: azimuth ${state.angles[0]}°, elevation ${state.angles[1]}°, ` +
        `distance ${state.angles[2]}, as viewframe --orbit ${state.angles.join(' ')} --at 1 1 1`);
      assert.match(page.url(), new RegExp(`\\?from=${texts.slice(0, 3).join(',').replace(/[.+]/g, '\\$&')}&at=1,1,1&`));
      // The drag moves the angles and keeps the distance, bit for bit.
      if (last) {
        assert.notDeepEqual(state.angles.slice(0, 2), last.slice(0, 2));
        assert.equal(state.angles[2], last[2]);
      }
      last = state.angles;
    }
    // The last drag went far down: the elevation stops at 89 degrees.
    assert.equal(last[1], '89');
    // Keys and the wheel step the same state: 5 degrees round, the distance
    // times 1.1 or divided by it, each rounded to a float.
    await page.focus('#view');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('-');
    const keyed = (await orbitState()).angles;
    const [azimuth, , distance] = last.map((t) => f(Number(t)));
    const turned = azimuth - 5 < 0 ? azimuth - 5 + 360 : azimuth - 5;
    assert.deepEqual(keyed.map((t) => f(Number(t))), [f(turned), 89, f(distance * 1.1)]);
    const texts = await fields();
    assert.deepEqual(texts.slice(0, 3), orbitLookFrom(keyed, texts.slice(3)).from);
    await assertLikeConsole();

    // A typed field ends the state: the next move starts from the camera typed.
    await typeInto('at-x', '2');
    assert.equal((await orbitState()).hidden, true);
    await page.focus('#view');
    await page.keyboard.press('ArrowUp');
    const fresh = await orbitState();
    assert.equal(fresh.hidden, false);
    assert.notEqual(fresh.angles[1], '89');
    const now = await fields();
    assert.deepEqual(now.slice(3), ['2', '1', '1']);
    assert.deepEqual(now.slice(0, 3), orbitLookFrom(fresh.angles, now.slice(3)).from);
  });

  // A click on a picture's pixel. The browser gives a click in whole page
  // pixels, and the picture may start between two: the first whole one in
  // the picture's pixel.
  async function clickPixel(column, row) {
    const at = await page.$eval('#view svg', (svg, column, row) => {
      svg.scrollIntoView({ block: 'center' });
      const box = svg.getBoundingClientRect();
      const width = Number(svg.getAttribute('width')), height = Number(svg.getAttribute('height'));
      return { x: Math.ceil(box.left + (column * box.width) / width), y: Math.ceil(box.top + (row * box.height) / height) };
    }, column, row);
    await page.mouse.click(at.x, at.y);
  }

  // Where LookFrom + t * ray meets y = 0, each operation rounded to a float:
  // the arithmetic of the README's example of picking the ground.
  function groundBits(fromNumbers, rayNumbers) {
    const f = Math.fround;
    const from = fromNumbers.map(f), ray = rayNumbers.map(f);
    const t = f(-from[1] / ray[1]);
    return [f(from[0] + f(t * ray[0])), f(from[2] + f(t * ray[2])), t].map(floatBits);
  }

  // The picture is 800 x 600, the rows 100 to 699 of an 800 x 800 raster.
  const clicks = [
    // The worked example, below the middle: down onto the ground.
    { from: ['3', '3', '-3'], at: ['1', '1', '1'], pixel: [400, 450], meets: true },
    { from: ['3', '3', '-3'], at: ['1', '1', '1'], pixel: [17, 3], meets: true, fov: '25.5' },
    // Looking level: above the middle row the ray rises, below it falls.
    { from: ['0', '1', '-5'], at: ['0', '1', '0'], pixel: [400, 299], meets: false },
    { from: ['0', '1', '-5'], at: ['0', '1', '0'], pixel: [799, 300], meets: true },
    // From below the ground a rising ray meets it.
    { from: ['2', '-2', '-5'], at: ['0', '0', '0'], pixel: [0, 0], meets: true },
    { from: ['2', '-2', '-5'], at: ['0', '0', '0'], pixel: [400, 599], meets: false },
    // So high that the point is beyond the floats.
    { from: ['0', '3e38', '0'], at: ['0', '3e38', '1'], pixel: [400, 500], meets: false, beyond: true },
  ];
  test('a click gives the ray --pixel gives on the picture\'s raster, and where it meets the ground', async () => {
    for (const { from, at, pixel: [column, row], meets, fov = '60', beyond = false } of clicks) {
      const label = `(${from}) to (${at}), pixel (${column}, ${row})`;
      await open(`?from=${from.join(',')}&at=${at.join(',')}&fov=${fov}`);
      assert.equal(await page.$eval('#pick', (e) => e.hidden), true);
      await clickPixel(column, row);
      const [sx, sy] = [String(column + 0.5), String(row + 100 + 0.5)];
      assert.equal(await text('pick-pixel'),
        `Pixel (${column}, ${row}) of the picture: raster position (${sx}, ${sy}) on the 800 x 800 raster`, label);
      const r = run(['--from', ...from, '--at', ...at, '--fov', fov, '--pixel', sx, sy, '--raster', '800x800']);
      assert.equal(r.status, 0, r.err);
      const ray = await text('pick-ray');
      assert.match(ray, /^Ray {4}= \(/);
      assert.equal(r.out.split('\n').at(-2), ray, label);
      const ground = await text('pick-ground');
      const mark = await page.$eval('#view svg circle.pick', (e) => [e.getAttribute('cx'), e.getAttribute('cy'),
        e.classList.contains('ground')]);
      assert.deepEqual(mark, [sx, sy, meets], label);
      if (meets) {
        const numbers = ground.match(/^The ray meets the ground \(y = 0\) at \((\S+), 0, (\S+)\), t = (\S+)$/);
        assert.ok(numbers, ground);
        const direction = ray.match(/\((.*)\)/)[1].split(', ').map(Number);
        assert.deepEqual(numbers.slice(1).map(floatBits), groundBits(from.map(Number), direction), label);
      } else {
        assert.equal(ground, beyond ? 'The ray meets the ground (y = 0) beyond the float range'
          : 'The ray does not meet the ground (y = 0)', label);
      }
    }
    // A new camera takes the ray away with the picture it was clicked on.
    await typeInto('from-x', '1');
    assert.equal(await page.$eval('#pick', (e) => e.hidden), true);
  });

  // Cameras on which a shortcut gives other bits than the model.
  const parting = [
    // The double model's rounding of the translation parts from the extended one.
    ['4', '-415.909058', '-0.771232605', '-4.56681135e-33', '-35244.4141', '5.87043864e-39'],
    // The extended sum absorbs the tiny term onto a float midpoint; a quad sum,
    // as long double is in WebAssembly, keeps it.
    ['0', '1e-20', '3', '-1', '-14', '-13'],
  ];
  for (const texts of parting) {
    test(`the console's bits for Look From (${texts.slice(0, 3)}), Look At (${texts.slice(3)})`, async () => {
      await open(`?from=${texts.slice(0, 3).join(',')}&at=${texts.slice(3).join(',')}`);
      assert.deepEqual(await fields(), texts);
      const { bits } = await assertLikeConsole();
      // The first parts the double model (this one, in JavaScript) from the
      // console, the second only a quad model.
      const model = doubleModelFrame(texts.slice(0, 3).map(Number), texts.slice(3).map(Number)).map(floatBits);
      if (texts === parting[0]) {
        assert.notDeepEqual(model, bits);
      } else {
        assert.deepEqual(model, bits);
      }
    });
  }

  // The console's message for a camera's first number, read by the dialogue,
  // without its "viewframe: ".
  function dialogueMessage(first) {
    const r = spawnSync(program, [], { input: `${first} 1 1\n1 1 1\n`, encoding: 'utf8', maxBuffer: 1 << 24 });
    return r.stderr.split('\n')[0].replace(/^viewframe: /, '');
  }

  test('a field of any length gets the console\'s message or result, and the page goes on', async () => {
    await open('?from=3,3,-3&at=1,1,1');
    const n = 1_500_000;
    const cases = [
      { text: '7', times: n, tail: 'x', shown: '"' + '7'.repeat(40) + '..." is not a number' },
      { text: '1', times: n, tail: '', shown: '"' + '1'.repeat(40) + '..." is outside the float range' },
    ];
    for (const { text: unit, times, tail, shown } of cases) {
      await fill('from-x', unit.repeat(times) + tail);
      assert.equal(await text('from-x-message'), shown);
      assert.equal(dialogueMessage(unit.repeat(times) + tail), shown);
      await typeInto('from-x', '4.5');
      assert.equal(await text('from-x-message'), '');
      await assertLikeConsole();
    }
    // A number 1.5 MB long is a number.
    await fill('at-z', '0'.repeat(n) + '1');
    assert.equal(await text('at-z-message'), '');
    assert.equal(await text('result'), consoleFor(['4.5', '3', '-3', '1', '1', '1']).out);
  });

  test('an address of 1.6 M digits', async () => {
    const digits = 1_600_000;
    await open(`?from=${'0'.repeat(digits)}3,3,-3&at=1,1,1`);
    assert.equal((await fields())[0].length, digits + 1);
    assert.equal(await text('result'), consoleFor(['3', '3', '-3', '1', '1', '1']).out);
    await typeInto('from-x', '4.5');
    await assertLikeConsole();
  });

  // Each address gets its fields' messages or one of its own, and stays as it is.
  const addresses = [
    { query: '?from=1,2,3,4&at=1,1,1', from: ['', '', ''],
      address: '"from" in the address is not three numbers separated by commas' },
    { query: '?from=1,2&at=1,1,1', from: ['', '', ''],
      address: '"from" in the address is not three numbers separated by commas' },
    { query: '?from=&at=1,1,1', from: ['', '', ''],
      address: '"from" in the address is not three numbers separated by commas' },
    { query: '?from=3,3,-3&from=4,4,4&at=1,1,1', from: ['', '', ''],
      address: '"from" in the address is not three numbers separated by commas' },
    { query: '?from=3%00junk,3,-3&at=1,1,1', from: ['3\0junk', '3', '-3'],
      messages: { 'from-x': '"3\\x00junk" is not a number' } },
    { query: '?from=a,3,-3&at=1,1,1', from: ['a', '3', '-3'], messages: { 'from-x': '"a" is not a number' } },
    { query: '?from=3,3,-3&at=1,1,1&fov=60&fov=50', from: ['3', '3', '-3'], fov: '', results: true,
      address: '"fov" in the address is not one number' },
    // Partial: what it lacks is the default, and said.
    { query: '?fov=30', from: ['3', '3', '-3'], fov: '30', results: true,
      address: '"from" and "at" are missing from the address: the defaults are shown' },
    { query: '?from=4,3,-3', from: ['4', '3', '-3'], results: true,
      address: '"at" is missing from the address: the default is shown' },
    { query: '?at=1,1,1&fov=45&point=2,0,2', from: ['3', '3', '-3'], fov: '45', results: true,
      address: '"from" is missing from the address: the default is shown' },
    // A name the page does not read.
    { query: '?from=3,3,-3&at=1,1,1&zoom=2', from: ['3', '3', '-3'], results: true,
      address: '"zoom" in the address is not one of from, at, fov, point, observer, near, far, ortho, convention, reversed-z, ndc-observer' },
    { query: '?from=3,3,-3&at=1,1,1&From=1,1,1&zoom', from: ['3', '3', '-3'], results: true,
      address: '"From" in the address is not one of from, at, fov, point, observer, near, far, ortho, convention, reversed-z, ndc-observer; ' +
        '"zoom" in the address is not one of from, at, fov, point, observer, near, far, ortho, convention, reversed-z, ndc-observer' },
    { query: '?fov=30&observer=9,9,9&x=1', from: ['3', '3', '-3'], fov: '30', results: true,
      address: '"x" in the address is not one of from, at, fov, point, observer, near, far, ortho, convention, reversed-z, ndc-observer; ' +
        '"from" and "at" are missing from the address: the defaults are shown' },
  ];
  for (const { query, from, fov = '60', messages = {}, address = '', results = false } of addresses) {
    test(`the address ${query}`, async () => {
      await open(query);
      assert.deepEqual((await fields()).slice(0, 3), from);
      assert.equal(await page.$eval('#fov', (e) => e.value), fov);
      assert.equal(await text('address-message'), address);
      for (const [id, message] of Object.entries(messages)) assert.equal(await text(id + '-message'), message);
      assert.equal(await text('result') !== '', results);
      assert.equal(page.url(), base + query);
    });
  }

  test('the text in a message is the text as typed', async () => {
    await open('?from=3,3,-3&at=1,1,1');
    // The console names the bytes it was given; the page the characters.
    assert.equal(dialogueMessage('\u22123'), '"\\xe2\\x88\\x923" is not a number');
    const typed = [
      ['\u22123', '"\u22123" is not a number'],
      ['3\u00a0°', '"3\u00a0°" is not a number'],
      ['"3"', '"\\"3\\"" is not a number'],
      // What would not show as itself or would move the text around it.
      ['3\u0007', '"3\\x07" is not a number'],
      ['\u202e3', '"\\xe2\\x80\\xae3" is not a number'],
      ['3\u0085', '"3\\xc2\\x85" is not a number'],
    ];
    for (const [typedText, message] of typed) {
      await fill('from-y', typedText);
      assert.equal(await text('from-y-message'), message, JSON.stringify(typedText));
    }
  });

  test('the field of view: the console\'s rule and message, the results kept', async () => {
    await open('?from=3,3,-3&at=1,1,1&fov=200');
    const refused = run(['--from', '3', '3', '-3', '--at', '1', '1', '1', '--fov', '200']);
    assert.equal(refused.status, 2);
    assert.equal(await text('fov-message'), '"200" is not between 0 and 180 degrees');
    assert.ok(refused.err.includes('--fov: ' + await text('fov-message')), refused.err);
    await assertLikeConsole();
    assert.equal(await page.$('#view svg'), null);
    assert.equal(page.url(), base + '?from=3,3,-3&at=1,1,1&fov=200');
    for (const [fov, message] of [['0', '"0" is not between 0 and 180 degrees'], ['180', '"180" is not between 0 and 180 degrees'],
      ['-60', '"-60" is not between 0 and 180 degrees'], ['x', '"x" is not a number'], ['', 'a number is needed']]) {
      await typeInto('fov', fov);
      assert.equal(await text('fov-message'), message);
      assert.equal(await page.$eval('#fov', (e) => e.getAttribute('aria-invalid')), 'true');
      await assertLikeConsole();
    }
    await typeInto('fov', '45');
    assert.equal(await text('fov-message'), '');
    assert.notEqual(await page.$('#view svg'), null);
    assert.match(page.url(), /\?from=3,3,-3&at=1,1,1&fov=45$/);
  });

  // The program's --world-svg for a camera of six texts, with the page's
  // field of view, point and observer (texts, or null for none and the
  // default).
  function worldFile(texts, { fov = '60', point = null, observer = null } = {}) {
    const dir = mkdtempSync(join(tmpdir(), 'viewframe-world-'));
    try {
      const args = ['--from', ...texts.slice(0, 3), '--at', ...texts.slice(3), '--fov', fov,
        '--world-svg', join(dir, 'w.svg')];
      if (point) args.push('--point', ...point);
      if (observer) args.push('--observer', ...observer);
      const r = run(args);
      assert.equal(r.status, 0, r.err);
      return readFileSync(join(dir, 'w.svg'), 'utf8');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }

  // #world (or picture) holds that document: the same elements, attributes and texts,
  // each picture written out by the browser's own serializer.
  async function assertWorldIs(file, label, picture = '#world svg') {
    const [shown, stored] = await page.$eval(picture, (svg, text) => {
      const s = new XMLSerializer();
      return [s.serializeToString(svg), s.serializeToString(new DOMParser().parseFromString(text, 'image/svg+xml')
        .documentElement)];
    }, file);
    assert.ok(stored.includes('data-world='), label);
    assert.equal(shown, stored, label);
  }

  // The classes, world ends and raster ends of the world picture's lines.
  const worldLines = () => page.$$eval('#world svg line', (lines) => lines.map((l) => [l.getAttribute('class'),
    l.getAttribute('data-world'), ['x1', 'y1', 'x2', 'y2'].map((a) => l.getAttribute(a)).join(' ')]));

  async function drag(selector, dx, dy) {
    const at = await page.$eval(selector, (e) => {
      e.scrollIntoView({ block: 'center' });
      const r = e.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await page.mouse.move(at.x + dx, at.y + dy, { steps: 8 });
    await page.mouse.up();
    await frames();
  }

  const observerLine = () => page.$eval('#observer', (e) => ({ text: e.textContent, from: e.dataset.from.split(' ') }));

  test('the world picture is --world-svg\'s for the camera, the point and the default observer', async () => {
    const cameras = [
      { query: '?from=3,3,-3&at=1,1,1&fov=60', texts: ['3', '3', '-3', '1', '1', '1'], fov: '60' },
      { query: '?from=3,3,-3&at=1,1,1&fov=60&point=2,0,2', texts: ['3', '3', '-3', '1', '1', '1'], fov: '60',
        point: ['2', '0', '2'] },
      { query: '?from=0,1,-5&at=0.5,0,0&fov=25.5&point=-1,2.5,3', texts: ['0', '1', '-5', '0.5', '0', '0'],
        fov: '25.5', point: ['-1', '2.5', '3'] },
    ];
    for (const { query, texts, fov, point = null } of cameras) {
      await open(query);
      assert.deepEqual(await page.$$eval('#point-x, #point-y, #point-z', (e) => e.map((i) => i.value)),
        point || ['', '', '']);
      await assertWorldIs(worldFile(texts, { fov, point }), query);
      const line = await observerLine();
      assert.match(line.text, /^The observer stands at .*: behind, right of and above the camera/);
      assert.equal(await page.$eval('#observer-default', (e) => e.hidden), true);
      assert.equal(page.url(), base + query);
    }
  });

  // The point's lines as --point prints them after the result block, on
  // its default raster, a sentence more off it, behind the camera or in its
  // plane; the point marked in both pictures.
  test('the point\'s lines are --point\'s, and the point is marked in both pictures', async () => {
    await open('?from=3,3,-3&at=1,1,1');
    assert.equal(await page.$eval('#point-section', (e) => e.hidden), true);
    const camera = ['3', '3', '-3', '1', '1', '1'];
    const plain = consoleFor(camera).out;
    const points = [
      { point: ['2', '0', '2'], say: null },
      { point: ['1', '1', '1'], say: null },
      { point: ['8', '0', '8'], say: /outside the 800x600 raster/ },
      { point: ['5', '5', '-7'], say: /behind the camera/ },
      { point: ['3', '3', '-3'], say: /in the eye's plane/ },
    ];
    for (const { point, say } of points) {
      for (const [i, axis] of ['x', 'y', 'z'].entries()) await fill(`point-${axis}`, point[i]);
      const lines = await text('point-result');
      assert.equal(plain + '\n' + lines, consoleFor(camera, ['--point', ...point]).out, `${point}`);
      assert.equal(await page.$eval('#point-section', (e) => e.hidden), false);
      if (say) assert.match(lines.split('\n').at(-2), say);
      await assertWorldIs(worldFile(camera, { point }), `${point}`);
      assert.match(page.url(), new RegExp(`&point=${point.join(',').replace(/[.+]/g, '\\$&')}$`));
    }
    // In front of the camera and in both pictures: the point, and in the
    // world where its projector crosses the image rectangle.
    await fill('point-x', '2');
    await fill('point-y', '0');
    await fill('point-z', '2');
    const dots = (selector) => page.$$eval(selector, (c) => c.map((e) => e.getAttribute('data-world')));
    assert.deepEqual(await dots('#view svg circle.point'), ['2 0 2']);
    assert.deepEqual(await dots('#world svg circle.point'), ['2 0 2']);
    assert.equal((await dots('#world svg circle.crossing')).length, 1);
    // A bad coordinate: its message, no lines, both pictures without the point.
    await typeInto('point-y', '2x');
    assert.equal(await text('point-y-message'), '"2x" is not a number');
    assert.equal(await page.$eval('#point-section', (e) => e.hidden), true);
    assert.equal(await page.$$eval('#view svg circle.point, #world svg circle.point', (c) => c.length), 0);
    await assertWorldIs(worldFile(camera), 'a bad point');
    // All three empty: no point, no message.
    await typeInto('point-x', '');
    await typeInto('point-y', '');
    assert.equal(await text('point-y-message'), 'a number is needed');
    await typeInto('point-z', '');
    assert.equal(await text('point-y-message'), '');
    assert.match(page.url(), /&fov=60$/);
  });

  test('a drag in the world picture moves the observer, one in the camera\'s the camera', async () => {
    const camera = ['3', '3', '-3', '1', '1', '1'];
    await open('?from=3,3,-3&at=1,1,1&point=2,0,2');
    const before = await observerLine();
    const lines = await worldLines();
    await drag('#world', 150, -60);
    const moved = await observerLine();
    assert.notDeepEqual(moved.from, before.from);
    assert.equal(moved.text, `The observer stands at (${moved.from.join(', ')}), as viewframe --observer ` +
      `${moved.from.join(' ')} places it.`);
    assert.deepEqual(await fields(), camera, 'the camera stays');
    assert.notDeepEqual(await worldLines(), lines);
    await assertWorldIs(worldFile(camera, { point: ['2', '0', '2'], observer: moved.from }), 'the observer moved');
    // Around the point it looks at, at the same distance.
    const target = await page.$eval('#observer', (e) => e.dataset.at.split(' ').map(Number));
    const distance = (p) => Math.hypot(p[0] - target[0], p[1] - target[1], p[2] - target[2]);
    assert.ok(Math.abs(distance(moved.from.map(Number)) / distance(before.from.map(Number)) - 1) < 1e-6);
    const address = page.url();
    assert.match(address, new RegExp(`&point=2,0,2&observer=${moved.from.join(',').replace(/[.+]/g, '\\$&')}$`));
    assert.equal(await page.$eval('#observer-default', (e) => e.hidden), false);

    // The camera's picture still orbits the camera; the observer stays where it was put.
    await drag('#view', -80, 40);
    const orbited = await fields();
    assert.notDeepEqual(orbited.slice(0, 3), camera.slice(0, 3));
    assert.deepEqual((await observerLine()).from, moved.from);
    await assertLikeConsole();
    await assertWorldIs(worldFile(orbited, { point: ['2', '0', '2'], observer: moved.from }), 'the camera moved');

    // The address opens the same pictures.
    const world = await page.$eval('#world svg', (e) => e.outerHTML);
    await open(page.url().slice(page.url().indexOf('?')));
    assert.equal(await page.$eval('#world svg', (e) => e.outerHTML), world);

    // Back to the default observer, which follows the camera.
    await page.click('#observer-default');
    assert.doesNotMatch(page.url(), /observer=/);
    await assertWorldIs(worldFile(orbited, { point: ['2', '0', '2'] }), 'the default observer again');
  });

  test('a clicked pixel\'s ray in the world picture, from Look From to the ground', async () => {
    // Below the middle the ray comes down onto the ground; looking level,
    // above the middle it rises.
    for (const [from, column, row, meets] of [[['3', '3', '-3'], 400, 450, true], [['0', '1', '-5'], 400, 2, false]]) {
      await open(`?from=${from.join(',')}&at=${meets ? '1,1,1' : '0,1,0'}`);
      const plainLines = await worldLines();
      await clickPixel(column, row);
      const ray = (await worldLines()).filter(([c]) => c === 'ray');
      assert.equal(ray.length, 1);
      const ends = ray[0][1].split(' ');
      assert.deepEqual(ends.slice(0, 3), from);
      const ground = await page.$$eval('#world svg circle.ground', (c) => c.map((e) => e.getAttribute('data-world')));
      if (meets) {
        const numbers = (await text('pick-ground')).match(/at \((\S+), 0, (\S+)\)/);
        assert.deepEqual(ends.slice(3), [numbers[1], '0', numbers[2]]);
        assert.deepEqual(ground, [`${numbers[1]} 0 ${numbers[2]}`]);
      } else {
        assert.equal(await text('pick-ground'), 'The ray does not meet the ground (y = 0)');
        assert.deepEqual(ground, []);
        // Along the ray: the direction of the Ray line, from Look From.
        const direction = (await text('pick-ray')).match(/\((.*)\)/)[1].split(', ').map(Number);
        const step = ends.slice(3).map((e, i) => Number(e) - Number(ends[i]));
        const scale = step[1] / direction[1];
        assert.ok(scale > 0);
        step.forEach((d, i) => assert.ok(Math.abs(d - scale * direction[i]) < 1e-4 * Math.abs(scale), `${step}`));
      }
      assert.deepEqual((await worldLines()).filter(([c]) => c !== 'ray'), plainLines);
    }
    // The ray stays through a move of the observer and a new point; a new
    // camera takes it away.
    await drag('#world', 60, 0);
    assert.equal((await worldLines()).filter(([c]) => c === 'ray').length, 1);
    await fill('point-x', '2');
    await fill('point-y', '0');
    await fill('point-z', '2');
    assert.equal((await worldLines()).filter(([c]) => c === 'ray').length, 1);
    assert.equal(await page.$eval('#pick', (e) => e.hidden), false);
    await typeInto('from-x', '4');
    assert.equal((await worldLines()).filter(([c]) => c === 'ray').length, 0);
    assert.equal(await page.$eval('#pick', (e) => e.hidden), true);
  });

  test('the pictures side by side on a wide screen, one above the other on a narrow one', async () => {
    const boxes = () => page.evaluate(() => ['#view', '#world'].map((s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top + window.scrollY, bottom: r.bottom + window.scrollY,
        width: r.width };
    }));
    for (const [width, height, beside] of [[1400, 900, true], [420, 900, false]]) {
      await page.setViewport({ width, height });
      await open('?from=3,3,-3&at=1,1,1&point=2,0,2');
      const [camera, world] = await boxes();
      assert.ok(camera.width > 200 && world.width > 200, `${width}: ${JSON.stringify([camera, world])}`);
      if (beside) {
        assert.equal(world.top, camera.top);
        assert.ok(world.left >= camera.right, `${width}: ${JSON.stringify([camera, world])}`);
        assert.ok(camera.bottom <= height, 'both pictures in the first screen');
      } else {
        assert.ok(world.top >= camera.bottom, `${width}: ${JSON.stringify([camera, world])}`);
      }
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
    }
    await page.setViewport({ width: 860, height: 900 });
  });

  // A browser refuses a page that rewrites its address too often: after a
  // burst of moves the address still catches up, and a reload opens the
  // camera the fields show. Headless Chromium sets no such limit, so the
  // test sets Chromium's own (200 writes in 10 s, then a SecurityError) on
  // a page of its own.
  test('the address follows a burst of moves, and a reload keeps the camera', async () => {
    const main = page;
    page = await browser.newPage();
    try {
      await page.setViewport({ width: 860, height: 900 });
      await page.evaluateOnNewDocument(() => {
        const replace = history.replaceState.bind(history);
        const times = [];
        history.replaceState = (...args) => {
          const now = performance.now();
          while (times.length && times[0] <= now - 10000) times.shift();
          if (times.length >= 200) {
            throw new DOMException('Attempt to use history.replaceState() more than 200 times per 10 seconds',
              'SecurityError');
          }
          times.push(now);
          replace(...args);
        };
      });
      await open('?from=3,3,-3&at=1,1,1&fov=60');
      await page.focus('#view');
      for (let i = 0; i < 250; ++i) await page.keyboard.press('ArrowLeft');
      const moved = await fields();
      assert.notDeepEqual(moved.slice(0, 3), ['3', '3', '-3']);
      const query = `?from=${moved.slice(0, 3).map(encodeURIComponent).join(',')}&at=1,1,1&fov=60`;
      await page.waitForFunction((query) => location.search === query, { timeout: 5000 }, query);
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      assert.deepEqual(await fields(), moved);
      assert.equal(await text('address-message'), '');
    } finally {
      await page.close();
      page = main;
    }
  });

  // Near the vertical the model's frame is not orthonormal to float
  // precision: the page says so beside the frame, with the dot products of
  // the matrix's rows summed in double.
  test('a frame that is not orthonormal is said to be, beside the frame', async () => {
    await open('?from=3,3,-3&at=1,1,1');
    assert.equal(await page.$eval('#skew', (e) => e.hidden), true);
    await open('?from=0,0,0&at=0.01,100,0');
    await assertLikeConsole();
    assert.equal(await page.$eval('#skew', (e) => e.hidden), false);
    const line = await text('skew');
    const said = line.match(/^This frame is not orthonormal to float precision: \|U\.V\| = (\S+), \|V\.N\| = (\S+), \|U\.N\| = (\S+) \(near the vertical, V - d N cancels\)$/);
    assert.ok(said, line);
    const rows = matrixBits(await text('matrix')).map((hex) => new Float32Array(new Uint32Array([parseInt(hex, 16)]).buffer)[0]);
    const dot = (a, b) => Math.abs((rows[4 * a] * rows[4 * b] + rows[4 * a + 1] * rows[4 * b + 1]) + rows[4 * a + 2] * rows[4 * b + 2]);
    assert.deepEqual(said.slice(1).map(Number), [dot(0, 1), dot(1, 2), dot(0, 2)]);
    assert.ok(dot(1, 2) > 2 ** -20);
  });

  // Where the world picture's default observer cannot be placed, its
  // message stands in the world picture's place; the frame and the camera's
  // picture stay.
  test('the world picture\'s limit takes away the world picture only', async () => {
    const from = ['-9.16015e37', '2.046958e38', '3.970584e37'];
    await open(`?from=${from.join(',')}&at=1,1,1`);
    await assertLikeConsole();
    assert.notEqual(await page.$('#view svg'), null);
    assert.equal(await page.$('#world svg'), null);
    const dir = mkdtempSync(join(tmpdir(), 'viewframe-world-'));
    try {
      const r = run(['--from', ...from, '--at', '1', '1', '1', '--world-svg', join(dir, 'w.svg')]);
      assert.notEqual(r.status, 0);
      const said = await text('world-message');
      assert.ok(said !== '' && r.err.includes(said), `the page: ${said}\nthe program: ${r.err}`);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  // The world picture's legend stays readable however narrow the picture
  // is drawn: in the picture where its type comes out at 9 px or more, else
  // below it in the page's own type, with the same entries.
  test('the world picture\'s legend is readable from 320 px wide', async () => {
    for (const width of [320, 360, 700, 1400]) {
      await page.setViewport({ width, height: 900 });
      await open('?from=3,3,-3&at=1,1,1&point=0,0,0');
      const seen = await page.evaluate(() => {
        const world = document.getElementById('world');
        const inside = [...world.querySelectorAll('svg .legend text')];
        const below = [...document.querySelectorAll('#world-legend li')];
        const shown = (e) => e.getClientRects().length > 0;
        return {
          entries: inside.map((e) => e.textContent),
          below: below.map((e) => e.textContent),
          insidePx: inside.filter(shown).map((e) => e.getBoundingClientRect().height),
          belowPx: below.filter(shown).map((e) => parseFloat(getComputedStyle(e).fontSize)),
        };
      });
      assert.ok(seen.entries.length >= 4, `${width}: ${seen.entries}`);
      assert.deepEqual(seen.below, seen.entries, `${width} px`);
      // One legend is shown, not both, and its type is readable.
      assert.ok((seen.insidePx.length === 0) !== (seen.belowPx.length === 0), `${width}: ${JSON.stringify(seen)}`);
      for (const px of seen.insidePx) assert.ok(px >= 9, `${width} px: the legend inside at ${px} px`);
      for (const px of seen.belowPx) assert.ok(px >= 12, `${width} px: the legend below at ${px} px`);
    }
    await page.setViewport({ width: 860, height: 900 });
  });

  test('labelled, and readable 320 px wide', async () => {
    await page.setViewport({ width: 320, height: 700 });
    await open('?from=3,3,-3&at=1,1,1');
    const unlabelled = await page.$$eval('input', (inputs) =>
      inputs.filter((i) => !document.querySelector(`label[for="${i.id}"]`)).map((i) => i.id));
    assert.deepEqual(unlabelled, []);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 320));
    const result = await page.$eval('#result', (e) => e.scrollWidth <= e.clientWidth);
    assert.ok(result, 'the result lines fit without scrolling');
    await page.setViewport({ width: 860, height: 900 });
  });

  // The projection stage: the page's texts and pictures are the program's
  // with --near, --far, --ortho, --convention and --reversed-z.
  describe('the projection stage', () => {
    const camera = ['3', '3', '-3', '1', '1', '1'];
    const point = ['2', '0', '2'];
    // The address of a stage and the program's options for it.
    const stages = [
      { query: '&near=0.5&far=100&convention=opengl', args: ['--near', '0.5', '--far', '100', '--convention', 'opengl'] },
      { query: '&near=0.1&far=inf&convention=direct3d&reversed-z',
        args: ['--near', '0.1', '--far', 'inf', '--convention', 'direct3d', '--reversed-z'] },
      { query: '&near=1&far=20&ortho=4&convention=vulkan',
        args: ['--near', '1', '--far', '20', '--ortho', '4', '--convention', 'vulkan'] },
      { query: '&near=0.5&far=10&ortho=3.5&convention=opengl',
        args: ['--near', '0.5', '--far', '10', '--ortho', '3.5', '--convention', 'opengl'] },
    ];

    // The program's --world-svg and --ndc-svg for the camera, the point
    // (unless pointless) and a stage.
    function stageFiles(args, pointless = false) {
      const dir = mkdtempSync(join(tmpdir(), 'viewframe-stage-'));
      try {
        const r = run(['--from', ...camera.slice(0, 3), '--at', ...camera.slice(3),
          ...(pointless ? [] : ['--point', ...point]), ...args,
          '--world-svg', join(dir, 'w.svg'), '--ndc-svg', join(dir, 'n.svg')]);
        assert.equal(r.status, 0, r.err);
        return { world: readFileSync(join(dir, 'w.svg'), 'utf8'), ndc: readFileSync(join(dir, 'n.svg'), 'utf8') };
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
    }

    // #ndc holds --ndc-svg's document, as #world holds --world-svg's.
    const assertNdcIs = (file, label) => assertWorldIs(file, label, '#ndc svg');

    test('the stage\'s lines, matrices and pictures are the program\'s', async () => {
      const plain = consoleFor(camera).out;
      for (const { query, args } of stages) {
        await open(`?from=3,3,-3&at=1,1,1&fov=60&point=2,0,2${query}`);
        assert.equal(await text('address-message'), '', query);
        // The point's lines as --point prints them after the stage's line.
        const stageLine = await text('stage-line');
        const lines = await text('point-result');
        assert.match(lines, /\nClip {3}= \(.*\nNDC {4}= \(.*\nWindow = \(/, query);
        assert.equal(plain + '\n' + stageLine + '\n' + lines, consoleFor(camera, [...args, '--point', ...point]).out,
          query);
        // --matrix4 before the stage's line.
        const matrix4 = await text('matrix4');
        assert.equal(plain + '\n' + matrix4 + '\n' + stageLine, consoleFor(camera, [...args, '--matrix4']).out, query);
        // The button copies the GLSL part.
        const glsl = matrix4.slice(matrix4.indexOf('As GLSL:\n') + 'As GLSL:\n'.length);
        assert.match(glsl, /^mat4 view = mat4\(/);
        assert.equal(await page.$eval('#copy-glsl', (e) => e.dataset.text), glsl, query);
        const files = stageFiles(args);
        await assertWorldIs(files.world, query);
        await assertNdcIs(files.ndc, query);
        assert.equal(page.url(), base + `?from=3,3,-3&at=1,1,1&fov=60&point=2,0,2${query}`);
      }
      // What the button hands the clipboard.
      await page.evaluate(() => {
        window.copied = [];
        Object.defineProperty(navigator, 'clipboard', { value: { writeText: async (t) => { window.copied.push(t); } } });
      });
      await page.click('#copy-glsl');
      assert.deepEqual(await page.evaluate(() => window.copied), [await page.$eval('#copy-glsl', (e) => e.dataset.text)]);
      assert.equal(await text('copy-said'), 'Copied.');
    });

    test('the stage typed: the switch, the fields, and none of it without the switch', async () => {
      await open('?from=3,3,-3&at=1,1,1&point=2,0,2');
      assert.equal(await page.$eval('#stage-section', (e) => e.hidden), true);
      assert.equal(await page.$eval('#ndc-side', (e) => e.hidden), true);
      assert.equal(await page.$eval('#stage-fields', (e) => e.hidden), true);
      await page.click('#stage');
      // The defaults: near 0.1, far 100, perspective, direct3d.
      assert.match(page.url(), /&point=2,0,2&near=0\.1&far=100&convention=direct3d$/);
      await assertNdcIs(stageFiles([]).ndc, 'the defaults');
      await typeInto('far', '50');
      await page.click('#orthographic');
      await typeInto('height', '3');
      await page.select('#convention', 'vulkan');
      await page.click('#reversed-z');
      assert.match(page.url(), /&near=0\.1&far=50&ortho=3&convention=vulkan&reversed-z$/);
      const files = stageFiles(['--far', '50', '--ortho', '3', '--convention', 'vulkan', '--reversed-z']);
      await assertNdcIs(files.ndc, 'typed');
      await assertWorldIs(files.world, 'typed');
      await page.click('#stage');
      assert.equal(await page.$eval('#ndc-side', (e) => e.hidden), true);
      assert.match(page.url(), /&point=2,0,2$/);
      await assertWorldIs(worldFile(camera, { point }), 'no stage');
    });

    // Each bad value gets the program's message, without the option's name,
    // beside its field; the stage goes, the rest stays.
    const bad = [
      { query: '&near=0', args: ['--near', '0'], id: 'near', message: '"0" is not greater than 0' },
      { query: '&near=x', args: ['--near', 'x'], id: 'near', message: '"x" is not a number' },
      { query: '&far=0.05', args: ['--far', '0.05'], id: 'far',
        message: '"0.05" is not greater than the near distance 0.1' },
      { query: '&near=2&far=1', args: ['--near', '2', '--far', '1'], id: 'far',
        message: '"1" is not greater than the near distance 2' },
      { query: '&far=inf&ortho=2', args: ['--far', 'inf', '--ortho', '2'], id: 'far',
        message: '"inf" is infinite: an orthographic box needs a finite far' },
      { query: '&ortho=-1', args: ['--ortho', '-1'], id: 'height', message: '"-1" is not greater than 0' },
      { query: '&convention=metal', args: ['--convention', 'metal'], id: 'convention',
        message: '"metal" is not a convention (opengl, direct3d or vulkan)' },
    ];
    test('a bad near, far, height or convention gets the program\'s message beside its field', async () => {
      for (const { query, args, id, message } of bad) {
        await open(`?from=3,3,-3&at=1,1,1${query}`);
        assert.equal(await text(id + '-message'), message, query);
        assert.equal(await page.$eval('#' + id, (e) => e.getAttribute('aria-invalid')), 'true', query);
        const r = consoleFor(camera, args);
        assert.equal(r.status, 2, query);
        assert.ok(r.err.includes(`--${id === 'height' ? 'ortho' : id}: ${message}`), `${query}: ${r.err}`);
        assert.equal(await page.$eval('#stage-section', (e) => e.hidden), true, query);
        assert.equal(await page.$('#ndc svg'), null, query);
        assert.equal(await text('result'), consoleFor(camera).out);
        assert.notEqual(await page.$('#world svg'), null, query);
      }
      // Chosen right, the stage comes back.
      await page.select('#convention', 'opengl');
      assert.equal(await text('convention-message'), '');
      await assertNdcIs(stageFiles(['--convention', 'opengl'], true).ndc, 'mended');
    });

    test('a drag in the NDC picture moves its observer; the address reopens the view', async () => {
      await open('?from=3,3,-3&at=1,1,1&fov=60&point=2,0,2&near=0.5&far=100&ortho=4&convention=opengl');
      const before = await page.$eval('#ndc svg', (e) => e.outerHTML);
      const from = await page.$eval('#ndc-observer-line', (e) => e.dataset.from);
      await drag('#ndc', 120, -40);
      const moved = await page.$eval('#ndc-observer-line', (e) => e.dataset.from);
      assert.notEqual(moved, from);
      assert.notEqual(await page.$eval('#ndc svg', (e) => e.outerHTML), before);
      assert.deepEqual(await fields(), camera, 'the camera stays');
      assert.match(page.url(), new RegExp(`&ndc-observer=${moved.split(' ').join(',').replace(/[.+]/g, '\\$&')}$`));
      assert.equal(await page.$eval('#ndc-observer-default', (e) => e.hidden), false);
      const shown = async () => ({
        ndc: await page.$eval('#ndc svg', (e) => e.outerHTML),
        world: await page.$eval('#world svg', (e) => e.outerHTML),
        texts: await text('point-result') + await text('matrix4'),
      });
      const dragged = await shown();
      await open(page.url().slice(page.url().indexOf('?')));
      assert.equal(await text('address-message'), '');
      assert.deepEqual(await shown(), dragged);
      // Back to the default observer: the program's picture again.
      await page.click('#ndc-observer-default');
      assert.doesNotMatch(page.url(), /ndc-observer=/);
      await assertNdcIs(stageFiles(['--near', '0.5', '--far', '100', '--ortho', '4', '--convention', 'opengl']).ndc,
        'the default observer');
      // A partial address and a name given twice, as for the camera's names.
      await open('?far=10');
      assert.equal(await text('address-message'), '"from" and "at" are missing from the address: the defaults are shown');
      assert.equal(await page.$eval('#far', (e) => e.value), '10');
      await open('?from=3,3,-3&at=1,1,1&near=1&near=2');
      assert.equal(await text('address-message'), '"near" in the address is not one number');
      assert.equal(await text('near-message'), 'a number is needed');
    });
  });
});
