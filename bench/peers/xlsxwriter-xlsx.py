#!/usr/bin/python3
"""Writes the cells listed in CELLS.tsv into an Excel workbook with XlsxWriter in its
constant-memory mode: the same texts, dates and times in the same rows and columns, each
in its font size and weight. One format object per distinct look, made once and reused.

    xlsxwriter-xlsx.py CELLS.tsv OUT.xlsx

CELLS.tsv, one line per cell in row order: row, column, kind (s text, d date as a day
number, t time of day in seconds), bold (0/1), size in points, value.
"""
import sys

import xlsxwriter

NUMBER_FORMATS = {"d": "mm/dd/yyyy", "t": "hh:mm:ss"}


def main(cells, out):
    book = xlsxwriter.Workbook(out, {"constant_memory": True})
    sheet = book.add_worksheet("Report")
    formats = {}
    with open(cells, encoding="utf-8", newline="\n") as lines:
        for line in lines:
            row, column, kind, bold, size, value = line.rstrip("\n").split("\t", 5)
            look = (kind, bold, size)
            cell_format = formats.get(look)
            if cell_format is None:
                properties = {"font_name": "Arial", "font_size": float(size), "bold": bold == "1"}
                if kind in NUMBER_FORMATS:
                    properties["num_format"] = NUMBER_FORMATS[kind]
                cell_format = formats[look] = book.add_format(properties)
            if kind == "s":
                sheet.write_string(int(row), int(column), value, cell_format)
            elif kind == "d":
                sheet.write_number(int(row), int(column), float(value), cell_format)
            else:
                sheet.write_number(int(row), int(column), int(value) / 86400, cell_format)
    book.close()


if __name__ == "__main__":
    main(*sys.argv[1:3])
