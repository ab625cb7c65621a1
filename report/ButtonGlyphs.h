#pragma once
// The 16 x 16 pictures on the entry dialog's buttons. Qt derives the greyed picture for
// a disabled button from these.
#include <QIcon>

QIcon PreviewGlyph();
QIcon PrintGlyph();
QIcon ExportGlyph();
