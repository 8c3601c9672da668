// What both pages' browser tests stand on: the program and the built page
// they compare, Chromium found on PATH, a server of build/web on loopback,
// and the browser started as the tests need it.
//   VIEWFRAME      the console program (default build/default/viewframe)
//   VIEWFRAME_WEB  the built page (default build/web)

import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { accessSync, constants, readFileSync } from 'node:fs';
import { delimiter, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../../', import.meta.url));
export const program = resolve(root, process.env.VIEWFRAME || 'build/default/viewframe');
export const pageDir = resolve(root, process.env.VIEWFRAME_WEB || 'build/web');

function onPath(names) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of names) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {
        // not here
      }
    }
  }
  return null;
}

export const chromium = onPath(['chromium', 'chromium-browser']);
export const skip = chromium
  ? false : 'chromium is not installed (apt-get install chromium): the browser tests are skipped';

export function run(args) {
  const r = spawnSync(program, args, { encoding: 'utf8' });
  if (r.error) throw r.error;
  return { status: r.status, out: r.stdout, err: r.stderr };
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' };

// build/web on a free loopback port.
export function serve() {
  // Addresses of megabytes, as a page opened from a file may have.
  const server = createServer({ maxHeaderSize: 1 << 23 }, (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    const file = join(pageDir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(pageDir)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((ready) => server.listen(0, '127.0.0.1', () => ready(server)));
}

// Headless Chromium with a profile of its own and no traffic but the
// page's; --no-sandbox only for root, which Chromium otherwise refuses.
export async function launch(profile) {
  const { default: puppeteer } = await import('puppeteer-core');
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
}
