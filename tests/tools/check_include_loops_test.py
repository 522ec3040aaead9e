#!/usr/bin/env python3
"""The include-loop check against two small trees: one whose three folders
include each other round in a circle (the check must fail and name every
arrow of it), one in layers (it must pass)."""
import os
import subprocess
import sys

script, fixtures = sys.argv[1], sys.argv[2]


def check(folder):
    run = subprocess.run([sys.executable, script, "--root", fixtures, folder], capture_output=True, text=True)
    return run.returncode, run.stdout


failures = []
code, out = check("looped")
if code != 1:
    failures.append("a loop of three folders was not refused (exit %d)" % code)
for arrow in ("looped/high -> looped/mid", "looped/mid -> looped/low", "looped/low -> looped/high"):
    if arrow not in out:
        failures.append("the loop's report lacks %s:\n%s" % (arrow, out))
code, out = check("layered")
if code != 0 or "no loop" not in out:
    failures.append("layered folders were refused (exit %d):\n%s" % (code, out))
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
