#pragma once
// Paints a rendered page with QPainter as vectors, so it stays sharp at any zoom and on
// any printer. Texts use the same 96-dpi fonts the layout and the filters measure with;
// the painter is scaled to the target instead of the fonts being re-sized, so what the
// preview shows is what prints.
#include "reportengine/ReportPage.h"

class QPainter;
class QRectF;

// scale: device pixels per engine unit; the painter's origin is the sheet's top-left.
void PaintReportPage(QPainter& painter, const TReportPage& page, double scale);

// Where characters [start, start + length) of a text line are drawn, in pixels at 96 dpi
// from the sheet's top-left, cut to the text's box as the text itself is.
QRectF TextSpanRect(const TReportText& text, int start, int length);
