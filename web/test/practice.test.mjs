// The practice page in headless Chromium against the program: the problem it
// shows for a seed and a kind is the one viewframe --exercises writes, and
// its grading of the answers typed is viewframe --grade's of the same
// answers, a classic mistake named the same way.
//   VIEWFRAME      the console program (default build/default/viewframe)
//   VIEWFRAME_WEB  the built page (default build/web)

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { accessSync, constants, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, pageDir, program, run, serve, skip } from './harness.mjs';

// A printed answer with its sign changed.
const negated = (text) => (text.startsWith('-') ? text.slice(1) : '-' + text);

describe('the practice page in a browser', { skip }, () => {
  let server, browser, page, base, profile, work;

  before(async () => {
    accessSync(program, constants.X_OK);
    accessSync(join(pageDir, 'practice.html'));
    server = await serve();
    base = `http://127.0.0.1:${server.address().port}/practice.html`;
    profile = mkdtempSync(join(tmpdir(), 'viewframe-chromium-'));
    work = mkdtempSync(join(tmpdir(), 'viewframe-practice-'));
    browser = await launch(profile);
    page = await browser.newPage();
  });

  after(async () => {
    await browser?.close();
    server?.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
    if (work) rmSync(work, { recursive: true, force: true });
  });

  async function open(query) {
    await page.goto(base + query);
    await page.waitForSelector('body[data-ready="true"]');
  }
  const text = (id) => page.$eval('#' + id, (e) => e.textContent);
  const hidden = (id) => page.$eval('#' + id, (e) => e.hidden);

  // The key viewframe --exercises writes for the page's problem, in a file.
  function keyFor(seed, kind) {
    const written = run(['--exercises', '1', '--seed', seed, '--kinds', kind]);
    assert.equal(written.status, 0, written.err);
    const path = join(work, `key-${seed}-${kind}.json`);
    writeFileSync(path, written.out);
    return { path, problem: JSON.parse(written.out).problems[0] };
  }

  test('the problem and its solution are the program\'s, the solution only once asked for', async () => {
    for (const [seed, kind] of [['7', 'frame'], ['29', 'screen'], ['18446744073709551615', 'window'],
      ['5', 'no-frame']]) {
      const { problem } = keyFor(seed, kind);
      await open(`?seed=${seed}&kind=${kind}`);
      assert.equal(await text('statement'), problem.statement);
      const names = await page.$$eval('#answers input', (inputs) => inputs.map((i) => i.dataset.name));
      assert.deepEqual(names, problem.answers.map((a) => a.name));
      assert.equal(await hidden('solution-section'), true, 'the solution before it is asked for');
      await page.click('#show');
      assert.equal(await hidden('solution-section'), false);
      assert.equal(await text('solution'), problem.solution);
      assert.equal(await text('command'), `viewframe --exercises 1 --seed ${seed} --kinds ${kind}`);
    }
  });

  test('a seed or a kind the program refuses is refused in its words', async () => {
    for (const [seed, kind] of [['-1', 'frame'], ['7', 'views'], ['', 'frame']]) {
      const refused = run(['--exercises', '1', '--seed', seed, '--kinds', kind]);
      assert.equal(refused.status, 2);
      await open(`?${new URLSearchParams({ seed, kind })}`);
      assert.equal(`viewframe: ${await text('problem-error')}`, refused.err.split('\n')[0]);
      assert.equal(await hidden('problem'), true);
    }
  });

  // Each row: the answers typed, from the key's printed ones; the page's
  // grading is the program's for the same answers in a file.
  const rows = [
    { what: 'the key\'s own answers: all right', seed: '7', kind: 'frame', answers: (key) => key },
    {
      what: 'U as N x V, named', seed: '7', kind: 'frame',
      answers: (key) => ({ ...key, 'U.x': negated(key['U.x']), 'U.z': negated(key['U.z']), m9: negated(key.m9) }),
      feedback: 'your U is N x V: the cross product is V x N',
    },
    {
      what: 'N alone, reversed', seed: '3', kind: 'frame',
      answers: (key) => ({ 'N.x': negated(key['N.x']), 'N.y': negated(key['N.y']), 'N.z': negated(key['N.z']) }),
    },
    { what: 'a wrong number, the other left out', seed: '7', kind: 'screen', answers: () => ({ sx: '1' }) },
    { what: 'the odd camera wrong', seed: '5', kind: 'no-frame', answers: (key) => ({ ...key, camera: '0' }) },
    { what: 'a point\'s window position, all right', seed: '11', kind: 'window', answers: (key) => key },
  ];
  for (const row of rows) {
    test(`grading as the program grades: ${row.what}`, async () => {
      const { path, problem } = keyFor(row.seed, row.kind);
      const key = Object.fromEntries(problem.answers.map((a) => [a.name, a.printed]));
      const answers = row.answers(key);
      const file = join(work, 'answers.txt');
      writeFileSync(file, Object.entries(answers).map(([name, value]) => `1 ${name} ${value}\n`).join(''));
      const graded = run(['--grade', path, file]);
      const records = run(['--grade', path, file, '--json']);
      assert.ok(graded.status === 0 || graded.status === 1, graded.err);

      await open(`?seed=${row.seed}&kind=${row.kind}`);
      for (const [name, value] of Object.entries(answers)) {
        await page.$eval(`#answers input[data-name="${name}"]`, (input, value) => { input.value = value; }, value);
      }
      await page.click('#check');
      await page.waitForSelector('#grade:not([hidden])');
      assert.equal(await text('grade'), graded.out);
      assert.equal((await text('summary')).endsWith(': all right'), graded.status === 0);
      const shown = await page.$$eval('#answers input', (inputs) => inputs.map((i) => ({
        name: i.dataset.name, grade: document.getElementById(i.id + '-grade').textContent,
        wrong: i.getAttribute('aria-invalid') === 'true',
      })));
      for (const record of records.out.trim().split('\n').map((line) => JSON.parse(line))) {
        const field = shown.find((f) => f.name === record.name);
        assert.ok(field, record.name);
        if (record.answer === '') {
          assert.equal(field.grade, 'no answer yet');
        } else {
          assert.equal(field.wrong, !record.right, record.name);
          assert.equal(field.grade, record.right ? `key ${record.key}` : record.feedback, record.name);
        }
      }
      if (row.feedback) assert.ok(shown.some((f) => f.grade === row.feedback), JSON.stringify(shown));
    });
  }
});
