#!/usr/bin/python3
"""Prints what openpyxl reads from a workbook's first sheet as JSON, for the tests."""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def color(c):
    if c is None or c.type != "rgb" or c.rgb is None:
        return None
    return c.rgb[-6:]


def main(path):
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            entry = {"value": c.value, "type": c.data_type}
            if c.has_style:
                f, b, a = c.font, c.border, c.alignment
                entry.update({
                    "font": [f.name, f.sz, bool(f.b), bool(f.i), f.u, color(f.color)],
                    "fill": color(c.fill.fgColor) if c.fill.fill_type == "solid" else None,
                    "borders": "".join(k for k, s in (("L", b.left), ("R", b.right), ("T", b.top), ("B", b.bottom))
                                       if s is not None and s.style is not None),
                    "numfmt": c.number_format,
                    "halign": a.horizontal, "valign": a.vertical,
                    "rotation": a.textRotation, "wrap": bool(a.wrap_text),
                })
            cells[c.coordinate] = entry
    rows = {str(r): d.height for r, d in ws.row_dimensions.items() if d.height is not None}
    cols = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
    images = []
    for img in ws._images:
        anchor = img.anchor
        fr = anchor._from
        images.append({"col": fr.col, "row": fr.row, "colOff": fr.colOff, "rowOff": fr.rowOff,
                       "to_col": anchor.to.col if hasattr(anchor, "to") and anchor.to else None,
                       "to_row": anchor.to.row if hasattr(anchor, "to") and anchor.to else None,
                       "format": img.format})
    pm = ws.page_margins
    out = {
        "cells": cells,
        "merges": sorted(str(m) for m in ws.merged_cells.ranges),
        "rows": rows,
        "cols": cols,
        "default_row_height": ws.sheet_format.defaultRowHeight,
        "breaks": [b.id for b in ws.row_breaks.brk],
        "margins": [pm.left, pm.right, pm.top, pm.bottom],
        "orientation": ws.page_setup.orientation,
        "gridlines": ws.sheet_view.showGridLines,
        "images": images,
        "selection": ws.sheet_view.selection[0].sqref if ws.sheet_view.selection else None,
    }
    json.dump(out, sys.stdout, default=str)


if __name__ == "__main__":
    main(sys.argv[1])
