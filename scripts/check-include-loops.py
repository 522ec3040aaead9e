#!/usr/bin/env python3
"""Checks that the folders of a tree include one another without a loop.

Every #include "PATH" of a source or header file below the given folders is
an arrow from the file's folder to the folder of the file it names (paths
are relative to the repository, as the tree writes them). Arrows within one
folder are the folder's own business; an arrow between folders must never
lead back, however long the way round: the folders then form layers a
reader can take one at a time, and a change to a lower one cannot need a
change to the one above it.

Usage: check-include-loops.py [--root DIR] FOLDER...
  FOLDER   a folder whose sub-folders are checked (e.g. sim): each folder
           holding a source file is a node of its own
Exit status 0 when no loop is found; 1 with each loop on lines of its own,
one example include for each arrow of it; 2 on a bad argument.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")


def collect(root, folders):
    """The arrows folder -> {folder: (file, included)} of the files below FOLDERS."""
    arrows = {}
    for top in folders:
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            sys.exit("check-include-loops: %s: not a folder" % top)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                here = os.path.dirname(rel)
                arrows.setdefault(here, {})
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    there = os.path.dirname(os.path.normpath(included))
                    if not os.path.isfile(os.path.join(root, included)):
                        continue  # a system header or one beside the file
                    if there != here and any(there == t or there.startswith(t + os.sep) for t in folders):
                        arrows[here].setdefault(there, (rel, included))
    return arrows


def loops(arrows):
    """The strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        # An explicit stack: a deep tree must not meet Python's recursion limit.
        work = [(v, iter(sorted(arrows.get(v, {}))))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        while work:
            node, successors = work[-1]
            advanced = False
            for w in successors:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on.add(w)
                    work.append((w, iter(sorted(arrows.get(w, {})))))
                    advanced = True
                    break
                if w in on:
                    low[node] = min(low[node], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    w = stack.pop()
                    on.discard(w)
                    component.append(w)
                    if w == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for v in sorted(arrows):
        if v not in index:
            visit(v)
    return found


def main():
    parser = argparse.ArgumentParser(description="Checks that folders include one another without a loop.")
    parser.add_argument("--root", default=".", help="the repository (include paths are relative to it)")
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    folders = [os.path.normpath(f) for f in args.folders]
    arrows = collect(args.root, folders)
    found = loops(arrows)
    for component in found:
        print("include loop among %s:" % ", ".join(component))
        members = set(component)
        for here in component:
            for there, (rel, included) in sorted(arrows[here].items()):
                if there in members:
                    print("  %s -> %s (%s includes %s)" % (here, there, rel, included))
    if not found:
        print("check-include-loops: %d folders, no loop" % len(arrows))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
