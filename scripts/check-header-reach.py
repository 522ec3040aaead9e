#!/usr/bin/env python3
"""Checks which source files compile a header, directly or through others.

A header that many files reach costs a rebuild of all of them whenever it
changes; a header meant for a few (the display list, which only what builds
or paints a picture needs) must stay with those few. Every #include "PATH"
is followed, PATH taken relative to the repository or, failing that, to
src/ (the module's own includes).

Usage: check-header-reach.py [--root DIR] HEADER PATTERN...
  HEADER   the header, relative to the repository (e.g. sim/platform/display_list.h)
  PATTERN  a glob of the source files allowed to reach it (e.g. 'sim/core/draw/*.cpp')
Exit status 0 when every source file reaching HEADER matches a PATTERN; 1
with each other one on a line of its own, with the way it gets there; 2 on a
bad argument.
"""
import argparse
import fnmatch
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TOPS = ("src", "sim", "tools", "tests", "bench", "fuzz", "r14")


def includes(root, path, cache):
    """The repository paths that PATH includes (those that exist)."""
    if path not in cache:
        found = []
        try:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            text = ""
        for name in INCLUDE.findall(text):
            for candidate in (name, os.path.join("src", name), os.path.join(os.path.dirname(path), name)):
                if os.path.isfile(os.path.join(root, candidate)):
                    found.append(os.path.normpath(candidate))
                    break
        cache[path] = found
    return cache[path]


def way_to(root, start, header, cache):
    """The chain of includes from START to HEADER, or None."""
    seen = {start}
    stack = [(start, [start])]
    while stack:
        path, chain = stack.pop()
        for inc in includes(root, path, cache):
            if inc == header:
                return chain + [inc]
            if inc not in seen:
                seen.add(inc)
                stack.append((inc, chain + [inc]))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=".")
    parser.add_argument("header")
    parser.add_argument("patterns", nargs="+")
    args = parser.parse_args()
    root = args.root
    if not os.path.isfile(os.path.join(root, args.header)):
        print(f"check-header-reach: no header {args.header} below {root}", file=sys.stderr)
        return 2
    cache = {}
    sources = []
    for top in TOPS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith((".cpp", ".cc", ".c")):
                    sources.append(os.path.relpath(os.path.join(folder, name), root))
    reaching = 0
    strays = []
    for source in sorted(sources):
        chain = way_to(root, source, args.header, cache)
        if chain is None:
            continue
        reaching += 1
        if not any(fnmatch.fnmatch(source, p) for p in args.patterns):
            strays.append(" -> ".join(chain))
    if strays:
        print(f"{args.header} is compiled by files that should not need it:")
        for s in strays:
            print("  " + s)
        return 1
    print(f"check-header-reach: {args.header} compiled by {reaching} source files, all expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
