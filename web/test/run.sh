#!/usr/bin/env bash
# The browser tests: headless Chromium, driven by puppeteer-core, against the
# page in build/web and the console program in build/default. Skipped, with a
# message, where Chromium is not installed.
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
  echo "test-web: skipped, chromium is not installed (apt-get install chromium)"
  exit 0
fi
# The locked puppeteer-core, once.
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund
node --test page.test.mjs practice.test.mjs
