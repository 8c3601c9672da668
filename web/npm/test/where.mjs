// Where the tests find what they check: the assembled package (make npm),
// its packed tarball, the console program (make build) and the stored cases.
import { readdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
export const packageDir = process.env.VIEWING_NPM_DIR ?? join(root, "build/npm/package");
export const tarball = () => {
  const dir = dirname(packageDir);
  const found = readdirSync(dir).filter((name) => /^viewing-.*\.tgz$/.test(name));
  if (found.length !== 1) throw new Error(`expected one packed viewing-*.tgz in ${dir}, found ${found.length}`);
  return join(dir, found[0]);
};
export const program = process.env.VIEWFRAME_PATH ?? join(root, "build/default/viewframe");
export const cases = process.env.VIEWING_CASES_PATH ?? join(root, "tests/data/cases.txt");
export const viewing = await import(join(packageDir, "index.js"));
