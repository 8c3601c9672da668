#!/usr/bin/env bash
# The stored LaTeX sheets (which the exercise tests hold to what the writer
# writes) compiled by pdflatex, any error failing the test.
# Usage: exercises_latex_test.sh PDFLATEX FOLDER
set -euo pipefail
pdflatex=$1
folder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$folder"/*.tex "$work"/
cd "$work"
for tex in *.tex; do
  if ! "$pdflatex" -interaction=nonstopmode -halt-on-error "$tex" >/dev/null; then
    grep -A5 '^!' "${tex%.tex}.log" || tail -n 20 "${tex%.tex}.log"
    echo "pdflatex failed on $tex"
    exit 1
  fi
  [ -s "${tex%.tex}.pdf" ] || { echo "no PDF from $tex"; exit 1; }
done
