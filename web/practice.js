// The practice page: the problem of the seed and kind in the address
// (?seed=N&kind=K), the one viewframe --exercises 1 --seed N --kinds K
// writes; a field for each of its answers, graded by the library compiled
// to WebAssembly as viewframe --grade grades them, each wrong one with the
// mistake that gives it named; the worked solution once asked for.
'use strict';

(function () {
  const element = (id) => document.getElementById(id);
  let core = null;
  let problem = null;  // the seed, the kind and what vf_practice gave for them
  let fields = [];     // the answers' inputs with their names, in the key's order

  const call = (name, texts) => callGlue(core, name, texts);

  // The seed and kind of the address; a missing one is the program's default
  // seed 1, and the first kind.
  function fromAddress() {
    const query = new URLSearchParams(window.location.search);
    return { seed: query.has('seed') ? query.get('seed') : '1', kind: query.has('kind') ? query.get('kind') : 'frame' };
  }

  function load(seed, kind) {
    element('seed').value = seed;
    element('kind').value = kind;
    element('command').textContent = `viewframe --exercises 1 --seed ${seed} --kinds ${kind}`;
    const made = call('vf_practice', [seed, kind]);
    element('problem-error').textContent = made.ok ? '' : made.error;
    element('problem').hidden = !made.ok;
    showSolution(false);
    problem = made.ok ? { seed, kind, made } : null;
    fields = [];
    const answers = element('answers');
    answers.replaceChildren();
    element('summary').textContent = '';
    element('grade').hidden = true;
    element('grade').textContent = '';
    if (!made.ok) return;
    element('statement').textContent = made.statement;
    made.answers.forEach((answer, i) => {
      const field = document.createElement('div');
      field.className = 'field';
      const label = document.createElement('label');
      label.htmlFor = `answer-${i}`;
      label.textContent = answer.name;
      const input = document.createElement('input');
      input.id = `answer-${i}`;
      input.type = 'text';
      input.spellcheck = false;
      input.inputMode = 'decimal';
      input.dataset.name = answer.name;
      input.setAttribute('aria-describedby', `answer-${i}-grade`);
      input.placeholder = answer.decimals === 0 ? 'a whole number' : `${answer.decimals} decimals`;
      const grade = document.createElement('span');
      grade.id = `answer-${i}-grade`;
      grade.className = 'grade';
      grade.setAttribute('aria-live', 'polite');
      field.append(label, input, grade);
      answers.append(field);
      fields.push({ name: answer.name, input, grade });
    });
    element('solution').textContent = made.solution;
    element('solution-heading').textContent = made.title ? `The solution, and ${made.title}` : 'The solution';
    element('picture').innerHTML = made.picture || '';
  }

  // The answers given, in the grader's JSON form: an empty field is no
  // answer, as a line left out of an answers file is.
  function answersJson() {
    const answers = fields
      .filter((f) => f.input.value.trim() !== '')
      .map((f) => ({ problem: 1, name: f.name, value: f.input.value.trim() }));
    return JSON.stringify({ answers });
  }

  function check() {
    if (!problem) return;
    const graded = call('vf_practice_grade', [problem.seed, problem.kind, answersJson()]);
    const summary = element('summary');
    if (!graded.ok) {
      summary.textContent = graded.error;
      return;
    }
    const records = graded.records.trim().split('\n').map((line) => JSON.parse(line));
    fields.forEach((f) => {
      const record = records.find((r) => r.problem === 1 && r.name === f.name);
      const answered = record && record.answer !== '';
      f.grade.className = 'grade' + (answered ? (record.right ? ' right' : ' wrong') : '');
      f.grade.textContent = !answered ? 'no answer yet' : record.right ? `key ${record.key}` : record.feedback;
      f.input.setAttribute('aria-invalid', answered && !record.right ? 'true' : 'false');
    });
    const lines = graded.text.trim().split('\n');
    summary.textContent = lines[lines.length - 1] + (graded.right ? ': all right' : '');
    element('grade').textContent = graded.text;
    element('grade').hidden = false;
  }

  function showSolution(shown) {
    element('solution-section').hidden = !shown;
    element('show').setAttribute('aria-expanded', shown ? 'true' : 'false');
    element('show').textContent = shown ? 'Hide the solution' : 'Show the solution';
  }

  // A new seed or kind goes into the address, so that the problem can be
  // handed on as a link.
  function go(seed, kind) {
    const query = new URLSearchParams({ seed, kind });
    window.history.pushState(null, '', `?${query}`);
    load(seed, kind);
  }

  function start() {
    element('choose').addEventListener('submit', (event) => {
      event.preventDefault();
      go(element('seed').value.trim(), element('kind').value);
    });
    element('next').addEventListener('click', () => {
      const seed = element('seed').value.trim();
      const next = /^[0-9]+$/.test(seed) ? (BigInt(seed) + 1n) % (1n << 64n) : 1n;
      go(next.toString(), element('kind').value);
    });
    element('answer-form').addEventListener('submit', (event) => {
      event.preventDefault();
      check();
    });
    element('show').addEventListener('click', () => showSolution(element('solution-section').hidden));
    window.addEventListener('popstate', () => {
      const { seed, kind } = fromAddress();
      load(seed, kind);
    });
    const { seed, kind } = fromAddress();
    load(seed, kind);
  }

  startWithGlue((module) => {
    core = module;
    start();
  });
})();
