#!/usr/bin/env python3
"""Reads a register file with Python's own XML parser (expat) and prints, as
JSON, the ROWSET attributes and every row's elements in order, so the tests
compare what an independent parser sees with the values written."""
import json
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
rowset = root.find("ROWSET")
rows = []
for row in rowset:
    fields = list(row)[0]
    rows.append([[e.tag, e.text or ""] for e in fields])
json.dump({"root": root.tag, "attrs": dict(rowset.attrib), "rows": rows}, sys.stdout,
          ensure_ascii=False)
