#!/usr/bin/python3
"""Draws the texts that report_layout --texts listed into a PDF with ReportLab's canvas,
one drawString per text, at the same places and in the same standard fonts as our PDF
filter. Uncompressed page streams, like ours, which is also ReportLab's fastest setting;
the C accelerator (_rl_accel) that Debian's package ships is used by ReportLab itself.

    reportlab-pdf.py TEXTS.tsv OUT.pdf
"""
import sys

from reportlab.pdfgen import canvas


def main(texts, out):
    pdf = None
    font = None
    with open(texts, encoding="utf-8", newline="\n") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t", 5)
            if fields[0] == "page":
                size = (int(fields[2]), int(fields[3]))
                if pdf is None:
                    pdf = canvas.Canvas(out, pagesize=size, pageCompression=0)
                else:
                    pdf.showPage()
                    pdf.setPageSize(size)
                font = None
                continue
            _, name, points, x, y, text = fields
            if font != (name, points):
                font = (name, points)
                pdf.setFont(name, int(points))
            pdf.drawString(int(x), int(y), text)
    pdf.showPage()
    pdf.save()


if __name__ == "__main__":
    main(*sys.argv[1:3])
