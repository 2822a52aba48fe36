#!/usr/bin/env python3
"""Refuses an #include "..." under src/ that reaches a module placed above the including one.

The order is the numbered list between the layering-order markers in docs/ARCHITECTURE.md,
lowest module first. An entry names a directory under src/ (`scene/data`), or `area/*` for any
other directory directly below src/area that has no entry of its own. A file belongs to the
longest entry that holds its directory. A module may include its own headers and those of
modules on earlier lines; modules matched by the same `area/*` entry are unordered and may not
include each other. A directory under src/ that no entry holds is an error too, so a new
module has to take its place in the order.
"""

import argparse
import os
import re
import sys

BEGIN = "<!-- layering-order:begin -->"
END = "<!-- layering-order:end -->"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ENTRY = re.compile(r"^\s*\d+\.\s+`([^`]+)`")


def read_order(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if BEGIN not in text or END not in text:
        sys.exit(f"{path}: no layering-order markers")
    block = text.split(BEGIN, 1)[1].split(END, 1)[0]
    order = [m.group(1).strip().strip("/") for m in map(ENTRY.match, block.splitlines()) if m]
    if not order:
        sys.exit(f"{path}: the layering order lists no module")
    return order


def module_of(directory, order):
    """(module, rank, wildcard) of the longest entry holding the directory, or None."""
    best = None
    for rank, entry in enumerate(order):
        if entry.endswith("/*"):
            area = entry[:-2]
            if not directory.startswith(area + "/"):
                continue
            name = area + "/" + directory[len(area) + 1:].split("/", 1)[0]
            wildcard = True
        elif directory == entry or directory.startswith(entry + "/"):
            name = entry
            wildcard = False
        else:
            continue
        if best is None or len(name) > len(best[0]):
            best = (name, rank, wildcard)
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", required=True)
    parser.add_argument("--order", required=True)
    args = parser.parse_args()

    order = read_order(args.order)
    src = os.path.abspath(args.src)
    faults = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".mm")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            own = module_of(os.path.dirname(rel), order)
            if own is None:
                faults.append(f"src/{rel}: directory has no place in the layering order")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if not os.path.isfile(os.path.join(src, target)):
                        continue  # a local, generated or outside header
                    used = module_of(os.path.dirname(target), order)
                    if used is None or used[0] == own[0]:
                        continue
                    if used[1] > own[1] or (used[1] == own[1] and own[2]):
                        faults.append(f"src/{rel}:{number}: {own[0]} includes {target}, "
                                      f"but {used[0]} is not below {own[0]}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layering order in {args.order}")
        return 1
    print(f"layering: {len(order)} levels, every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
