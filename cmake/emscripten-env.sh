# Sourced before Debian's emscripten runs. Its JavaScript tools need Debian's
# node modules (acorn, from node-acorn), which Debian's node finds by itself;
# any other node needs NODE_PATH. The folder is the one node-acorn installs
# into, Debian's /usr/share/nodejs.
if ! node -e 'require("acorn")' >/dev/null 2>&1; then
  viewing_node_modules=$(dpkg -L node-acorn 2>/dev/null | sed -n 's|/acorn/package\.json$||p' | head -n 1)
  viewing_node_modules=${viewing_node_modules:-/usr/share/nodejs}
  export NODE_PATH="$viewing_node_modules${NODE_PATH:+:$NODE_PATH}"
  unset viewing_node_modules
fi
