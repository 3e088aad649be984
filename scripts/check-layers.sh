#!/usr/bin/env bash
# The libraries depend on each other one way only (CONTRIBUTING.md, "The tree and who may
# use whom"). The linker holds that for code in .cpp files, but not for header-only types:
# this check reads every #include "..." of the product's folders and fails when a file
# includes a header of a library above its own, or of another library of the same rank.
#   scripts/check-layers.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
exec python3 - "$root" <<'PY'
import pathlib, re, sys

root = pathlib.Path(sys.argv[1])
# (layer, rank): a file may include headers of its own layer and of lower ranks only.
SHELL_FILES = {"Log", "LogSetup", "ErrorLog", "BuiltinStrings", "LanguageFile", "LanguageTable",
               "TextNumbers", "Guard", "ParsedText"}

def layer_of(rel: str):
    parts = rel.split("/")
    top, name = parts[0], pathlib.PurePosixPath(rel).stem
    if top == "platform":
        return ("platform", 0)
    if top == "app":
        if name in SHELL_FILES:
            return ("shell", 1)
        if name == "main":
            return ("Quorvel", 11)
        return ("app", 10)
    if top == "settings":
        return ("settings dialog", 7) if parts[1] == "dialog" else ("settings", 2)
    if top == "db":
        return ("db", 2)
    if top == "tickets":
        return ("tickets", 3)
    if top == "board":
        return ("board rules", 4) if parts[1] == "rules" else ("board", 7)
    if top == "report":
        return ("report dialog", 9) if parts[1] == "dialog" else ("report", 5)
    if top == "controls":
        return ("controls", 6)
    if top == "tables":
        return ("tables", 8)
    return None

include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
faults = []
# Only the product's folders are read: not the build trees, nor a database folder that a
# server is writing to meanwhile.
PRODUCT = ("platform", "app", "settings", "db", "tickets", "board", "report", "controls", "tables")
paths = [p for top in PRODUCT if (root / top).is_dir() for p in (root / top).rglob("*")]
for path in sorted(paths):
    if path.suffix not in (".h", ".cpp") or not path.is_file():
        continue
    rel = path.relative_to(root).as_posix()
    own = layer_of(rel)
    if own is None:
        continue
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        m = include.match(line)
        if not m:
            continue
        target = layer_of(m.group(1))
        if target is None or target[0] == own[0]:
            continue
        if target[1] >= own[1]:
            faults.append(f"{rel}:{number}: {own[0]} includes {m.group(1)} of {target[0]}, "
                          f"which is not below it")
for fault in faults:
    print(fault)
sys.stdout.flush()
if faults:
    print(f"check-layers: {len(faults)} include(s) against the layer order", file=sys.stderr)
    sys.exit(1)
print("check-layers: every include follows the layer order")
PY
