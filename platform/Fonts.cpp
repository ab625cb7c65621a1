#include "Fonts.h"

#include "platform/FontAliases.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cmath>

namespace {

TTextMeasurer*& Installed() {
    static TTextMeasurer* installed = nullptr;
    return installed;
}

} // namespace

QFont MakeQFont(const TFontSpec& font) {
    QFont qfont(QString::fromStdString(FontFamilyFor(font.Name)));
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * 96.0 / 72.0))));
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    qfont.setStrikeOut(font.StrikeOut);
    qfont.setKerning(false);
    qfont.setHintingPreference(QFont::PreferFullHinting);
    qfont.setStyleStrategy(QFont::PreferMatch);
    return qfont;
}

TTextSize TQtTextMeasurer::Measure(const TFontSpec& font, std::string_view utf8Text) {
    const QFontMetrics metrics(MakeQFont(font));
    QString text = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

TTextSize TFixedTextMeasurer::Measure(const TFontSpec&, std::string_view utf8Text) {
    int characters = 0;
    for (const char c : utf8Text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    return {characters * CharWidth, LineHeight};
}

TTextMeasurer& TextMeasurer() {
    static TQtTextMeasurer qt;
    return Installed() ? *Installed() : qt;
}

void SetTextMeasurer(TTextMeasurer* measurer) {
    Installed() = measurer;
}

TColor ResolveColor(TColor color) {
    if ((color & 0xFF000000u) == 0)
        return color;
    // The classic system colour table, indexed by the low byte.
    static const TColor system[] = {
        0xC8D0D4, 0x984E00, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
        0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
        0xE1FFFF};
    const unsigned index = color & 0xFFu;
    return index < std::size(system) ? system[index] : clBlack;
}
