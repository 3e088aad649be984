#!/usr/bin/env python3
"""Writes the station's language files from the UTF-8 tables beside this script.

Each <name>.txt here becomes res/station/Languages/<name>.lng: UTF-16LE with a
byte-order mark and CR LF line ends, the form the station reads. Run it after
changing a table and commit both.
"""
import pathlib

here = pathlib.Path(__file__).resolve().parent
target = here.parent.parent / "res" / "station" / "Languages"
target.mkdir(parents=True, exist_ok=True)
for table in sorted(here.glob("*.txt")):
    lines = table.read_text(encoding="utf-8").splitlines()
    data = "\r\n".join(lines) + "\r\n"
    (target / (table.stem + ".lng")).write_bytes(b"\xff\xfe" + data.encode("utf-16-le"))
    print("wrote", target / (table.stem + ".lng"))
