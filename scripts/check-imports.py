#!/usr/bin/env python3
"""Checks a PE module as the real editor would take it, from its own headers
and tables (read with llvm-readobj):

  * PE32 for i386, subsystem and operating system version 4.0 (Windows 95
    and NT 4.0 load it);
  * every import named by a .def file of the imports folder, under that
    file's LIBRARY name (so: nothing newer than those files allow, and the
    editor's API from the editor executable, MFC's from MFC42.DLL);
  * no import by ordinal, none from a C++ standard library's DLL and no
    standard-library symbol from anywhere (no standard-library type
    crosses into the editor);
  * exactly the exports given (by default the module's three entry points);
  * with --provided-by, each import from a DLL or program given there is
    among that binary's exports (Wine loads a module whose import is
    missing and fails only when it is called; Windows refuses the load).

Usage: check-imports.py --imports DIR [--readobj PATH] [--exports A,B,C]
                        [--provided-by PE]... MODULE
Exit status 0 when every check holds; 1 with each failure on a line; 2 when
the module or a .def file cannot be read.
"""
import argparse
import os
import re
import subprocess
import sys

DEFAULT_EXPORTS = ["acrxEntryPoint", "acrxGetApiVersion", "_SetacrxPtp"]
STD_DLL = re.compile(r"^(msvcp|libc\+\+|libstdc\+\+|c\+\+)", re.I)
# Microsoft decoration of anything in namespace std (or libc++'s std::__1).
STD_SYMBOL = re.compile(r"@std@@|@__1@std@@|\?\$[^@]*@std@@")


def fail_input(message):
    print(f"check-imports: {message}", file=sys.stderr)
    sys.exit(2)


def read_def(path):
    """The LIBRARY name and the exported names of a .def file."""
    library, names, in_exports = None, set(), False
    with open(path, encoding="ascii", errors="replace") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split(";", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0].upper() == "LIBRARY" and len(words) >= 2:
                library = words[1].strip('"')
                in_exports = False
            elif words[0].upper() == "EXPORTS":
                in_exports = True
            elif in_exports:
                name = words[0]
                # A stdcall name's argument size is not part of the import.
                if not name.startswith("?"):
                    name = re.sub(r"@\d+$", "", name)
                names.add(name)
            else:
                fail_input(f"{path}:{number}: expected LIBRARY or EXPORTS, found {line!r}")
    if library is None:
        fail_input(f"{path}: no LIBRARY line")
    return library, names


def readobj(tool, args, path):
    try:
        out = subprocess.run([tool, *args, path], check=True, capture_output=True, text=True)
    except (OSError, subprocess.CalledProcessError) as e:
        fail_input(f"{path}: cannot be read ({e})")
    return out.stdout


def blocks(text, kind):
    """The fields of each 'Kind {' block of llvm-readobj's output."""
    found, current = [], None
    for line in text.splitlines():
        s = line.strip()
        if s == kind + " {":
            current = []
        elif s == "}" and current is not None:
            found.append(current)
            current = None
        elif current is not None and ":" in s:
            key, value = s.split(":", 1)
            current.append((key.strip(), value.strip()))
    return found


def imports_of(tool, path):
    """(dll, name or #ordinal) of every import, delay-loaded ones too."""
    result = []
    text = readobj(tool, ["--coff-imports"], path)
    for kind in ("Import", "DelayImport"):
        for fields in blocks(text, kind):
            dll = next((v for k, v in fields if k == "Name"), "?")
            for k, v in fields:
                if k == "Symbol":
                    # "name (hint)", or "(ordinal)" alone for an import by ordinal
                    m = re.match(r"^(\S*)\s*\((\d+)\)$", v)
                    name = m.group(1) if m and m.group(1) else f"#{m.group(2) if m else v}"
                    result.append((dll, name))
    return result


def exports_of(tool, path):
    """Exported names; the unused slot llvm-readobj shows below the ordinal
    base (no name, no address) is none."""
    names = []
    for fields in blocks(readobj(tool, ["--coff-exports"], path), "Export"):
        f = dict(fields)
        if f.get("Name") or f.get("RVA", "0x0") != "0x0":
            names.append(f.get("Name", ""))
    return names


def header_fields(tool, path):
    fields = {}
    for line in readobj(tool, ["--file-headers"], path).splitlines():
        if ":" in line:
            key, value = line.split(":", 1)
            fields.setdefault(key.strip(), value.strip())
    return fields


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--imports", required=True, help="folder of the .def files")
    parser.add_argument("--readobj", default="llvm-readobj")
    parser.add_argument("--exports", default=",".join(DEFAULT_EXPORTS))
    parser.add_argument("--provided-by", action="append", default=[])
    parser.add_argument("module")
    args = parser.parse_args()

    if not os.path.isfile(args.module):
        fail_input(f"{args.module}: no such file")
    allowed = {}
    for entry in sorted(os.listdir(args.imports)):
        if entry.endswith(".def"):
            library, names = read_def(os.path.join(args.imports, entry))
            allowed.setdefault(library.lower(), set()).update(names)

    failures = []
    head = header_fields(args.readobj, args.module)
    expected = {
        "Magic": "0x10B",
        "Machine": "IMAGE_FILE_MACHINE_I386 (0x14C)",
        "MajorSubsystemVersion": "4",
        "MinorSubsystemVersion": "0",
        "MajorOperatingSystemVersion": "4",
    }
    for key, want in expected.items():
        if head.get(key) != want:
            failures.append(f"header {key}: {head.get(key)!r}, expected {want!r}")

    imports = imports_of(args.readobj, args.module)
    for dll, name in imports:
        if STD_DLL.match(dll):
            failures.append(f"import from a C++ standard library: {dll} {name}")
        elif STD_SYMBOL.search(name):
            failures.append(f"standard-library symbol imported: {dll} {name}")
        elif name.startswith("#"):
            failures.append(f"import by ordinal: {dll} {name}")
        elif name not in allowed.get(dll.lower(), set()):
            failures.append(f"import no .def names: {dll} {name}")

    exports = exports_of(args.readobj, args.module)
    want_exports = sorted(e for e in args.exports.split(",") if e)
    if sorted(exports) != want_exports:
        failures.append(f"exports {sorted(exports)}, expected {want_exports}")

    for provider in args.provided_by:
        provided = set(exports_of(args.readobj, provider))
        base = os.path.basename(provider).lower()
        taken = [(d, n) for d, n in imports if d.lower() == base]
        if not taken:
            failures.append(f"nothing imported from {os.path.basename(provider)}")
        for dll, name in taken:
            if name not in provided:
                failures.append(f"import {dll} {name} is not exported by {provider}")

    by_dll = {}
    for dll, _ in imports:
        by_dll[dll] = by_dll.get(dll, 0) + 1
    summary = ", ".join(f"{n} from {d}" for d, n in sorted(by_dll.items()))
    for f in failures:
        print(f"check-imports: {args.module}: {f}")
    print(f"check-imports: {os.path.basename(args.module)}: {len(imports)} imports ({summary}); "
          f"{len(exports)} exports; {'FAILED' if failures else 'ok'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
