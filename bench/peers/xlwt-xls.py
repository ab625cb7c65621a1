#!/usr/bin/python3
"""Writes the cells that report_layout --cells listed into an Excel worksheet with xlwt:
the same texts in the same rows and columns, each in its font and alignment. One style
object per distinct font and alignment, made once and reused, as xlwt advises.

    xlwt-xls.py CELLS.tsv OUT.xls
"""
import sys

import xlwt

ALIGNMENT = {"l": xlwt.Alignment.HORZ_LEFT, "r": xlwt.Alignment.HORZ_RIGHT,
             "c": xlwt.Alignment.HORZ_CENTER}


def make_style(name, points, bold, italic, underline, alignment):
    style = xlwt.XFStyle()
    font = xlwt.Font()
    font.name = name
    font.height = int(points) * 20
    font.bold = bold == "1"
    font.italic = italic == "1"
    font.underline = underline == "1"
    style.font = font
    style.alignment = xlwt.Alignment()
    style.alignment.horz = ALIGNMENT[alignment]
    return style


def main(cells, out):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Report")
    styles = {}
    row_number, row = None, None
    with open(cells, encoding="utf-8", newline="\n") as lines:
        for line in lines:
            r, column, *look, text = line.rstrip("\n").split("\t", 8)
            key = tuple(look)
            style = styles.get(key)
            if style is None:
                style = styles[key] = make_style(*look)
            if r != row_number:
                row_number, row = r, sheet.row(int(r))
            row.write(int(column), text, style)
    book.save(out)


if __name__ == "__main__":
    main(*sys.argv[1:3])
