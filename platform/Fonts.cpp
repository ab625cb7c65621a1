#include "Fonts.h"

#include "platform/FontAliases.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>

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

namespace {

// Looks texts up by string_view without making a string of each. Every text of a report
// is looked up, and std::hash's byte by byte hashing costs more than the rest of a cache
// hit; report texts are short, so they are hashed eight bytes at a time (the last eight
// overlapping the ones before them; shorter texts as two overlapping halves or as their
// first, middle and last bytes, all of them told apart by their size too), each mixed
// in by a multiplication.
struct TTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
        const auto mix = [](std::uint64_t hash, std::uint64_t word) {
            hash = (hash ^ word) * Multiplier;
            return hash ^ (hash >> 32);
        };
        std::uint64_t hash = text.size() * Multiplier;
        const char* bytes = text.data();
        const std::size_t size = text.size();
        if (size < 8) {
            if (size >= 4) {
                std::uint32_t first, last;
                std::memcpy(&first, bytes, 4);
                std::memcpy(&last, bytes + size - 4, 4);
                return mix(hash, std::uint64_t{first} << 32 | last);
            }
            if (size == 0)
                return mix(hash, 0);
            const auto byte = [bytes](std::size_t at) {
                return std::uint64_t{static_cast<unsigned char>(bytes[at])};
            };
            return mix(hash, byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1));
        }
        std::uint64_t word;
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            std::memcpy(&word, bytes + at, 8);
            hash = mix(hash, word);
        }
        std::memcpy(&word, bytes + size - 8, 8);
        return mix(hash, word);
    }
};

// A program draws its texts in a handful of fonts; past this many, the measures start
// afresh.
constexpr std::size_t FontCapacity = 64;

// The characters of numbers, dates and times. Texts of these alone are mostly new to the
// cache (a long report has tens of thousands of different visit times), and in the
// usual fonts each of them has a whole-pixel advance of its own that no neighbour
// changes, so such a text is as wide as its characters added up.
constexpr std::string_view NumberCharacters = "0123456789:/-.";

constexpr std::array<bool, 256> IsNumberCharacter = [] {
    std::array<bool, 256> table{};
    for (const char c : NumberCharacters)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool IsNumberText(std::string_view text) {
    for (const char c : text)
        if (!IsNumberCharacter[static_cast<unsigned char>(c)])
            return false;
    return true;
}

// Where the number characters that end the text begin; the text's size when it ends in
// none.
std::size_t NumberTailStart(std::string_view text) {
    std::size_t at = text.size();
    while (at > 0 && IsNumberCharacter[static_cast<unsigned char>(text[at - 1])])
        --at;
    return at;
}

bool IsPrintableAscii(std::string_view text) {
    for (const char c : text)
        if (c < ' ' || c > '~')
            return false;
    return true;
}

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

struct TQtTextMeasurer::TFontMeasures {
    explicit TFontMeasures(const TFontSpec& font)
        : Font(font), QtFont(MakeQFont(font)), Metrics(QtFont), Height(Metrics.height()) {}

    // Whether the font's number characters add up: every one has a whole-pixel advance,
    // and every pair of them, shaped together, is exactly as wide as the two apart (no
    // kerning, ligature or fraction between them). Otherwise number texts are shaped
    // like any other.
    bool NumbersAddUp() { return FNumbersAddUp ? *FNumbersAddUp : TestNumbersAddUp(); }

    int NumberAdvance(char c) const { return FNumberAdvances[static_cast<unsigned char>(c)]; }

    int NumbersWidth(std::string_view numbers) const {
        int width = 0;
        for (const char c : numbers)
            width += NumberAdvance(c);
        return width;
    }

    // Whether the printable ASCII character before and the number character after keep
    // their own advances when shaped together, so that a text joined there is exactly as
    // wide as its two parts.
    bool SeamIsClean(char before, char number) {
        const std::size_t at = static_cast<std::size_t>(before) * NumberCharacters.size() +
                               NumberCharacters.find(number);
        if (FSeams[at] < 0) {
            const QFontMetricsF exact(QtFont);
            const char pair[] = {before, number};
            FSeams[at] =
                exact.horizontalAdvance(QString::fromLatin1(pair, 2)) ==
                exact.horizontalAdvance(QString::fromLatin1(&before, 1)) + NumberAdvance(number);
        }
        return FSeams[at] != 0;
    }

    // The width Qt gives the text, remembered up to capacity texts.
    int Width(std::string_view text, std::size_t capacity) {
        const auto known = Widths.find(text);
        if (known != Widths.end())
            return known->second;
        const int width = ShapedWidth(text, capacity);
        if (Widths.size() >= capacity)
            Widths.clear();
        Widths.emplace(text, width);
        return width;
    }

    TFontSpec Font;
    QFont QtFont;
    QFontMetrics Metrics;
    int Height;
    std::unordered_map<std::string, int, TTextHash, std::equal_to<>> Widths;

private:
    // Shapes the number characters alone and in pairs, once per font.
    bool TestNumbersAddUp() {
        const QFontMetricsF exact(QtFont);
        FNumbersAddUp = true;
        for (const char c : NumberCharacters) {
            const qreal advance = exact.horizontalAdvance(QString::fromLatin1(&c, 1));
            FNumberAdvances[static_cast<unsigned char>(c)] = static_cast<int>(advance);
            if (advance != std::floor(advance))
                FNumbersAddUp = false;
        }
        for (const char a : NumberCharacters)
            for (const char b : NumberCharacters) {
                const char pair[] = {a, b};
                if (exact.horizontalAdvance(QString::fromLatin1(pair, 2)) !=
                    NumberAdvance(a) + NumberAdvance(b))
                    FNumbersAddUp = false;
            }
        return *FNumbersAddUp;
    }

    // A text of words ending in a number ("Page 12", "Total 1500") is mostly new to the
    // cache, while its words are not: such a text is as wide as its words and its number
    // where the number's characters add up and nothing joins them across the seam. Other
    // scripts than ASCII are left to Qt whole.
    int ShapedWidth(std::string_view text, std::size_t capacity) {
        const std::size_t tail = NumberTailStart(text);
        if (tail > 0 && tail < text.size() && IsPrintableAscii(text.substr(0, tail)) &&
            NumbersAddUp() && SeamIsClean(text[tail - 1], text[tail]))
            return Width(text.substr(0, tail), capacity) + NumbersWidth(text.substr(tail));
        return Metrics.horizontalAdvance(Text(text));
    }

    std::optional<bool> FNumbersAddUp;
    std::array<int, 128> FNumberAdvances{};
    // Per printable ASCII character and number character: unknown (-1), clean (1) or not.
    std::array<std::int8_t, 128 * NumberCharacters.size()> FSeams = [] {
        std::array<std::int8_t, 128 * NumberCharacters.size()> seams{};
        seams.fill(-1);
        return seams;
    }();
};

TQtTextMeasurer::TQtTextMeasurer(std::size_t cacheCapacity) : FCacheCapacity(cacheCapacity) {}

TQtTextMeasurer::~TQtTextMeasurer() = default;

// Texts mostly come in the font of the text before them: that check stays small enough
// to be inlined in Measure, and only a change of font pays for the search.
inline TQtTextMeasurer::TFontMeasures& TQtTextMeasurer::MeasuresFor(const TFontSpec& font) {
    if (FLastFont && FLastFont->Font == font)
        return *FLastFont;
    return FindMeasures(font);
}

TQtTextMeasurer::TFontMeasures& TQtTextMeasurer::FindMeasures(const TFontSpec& font) {
    for (const auto& known : FFonts)
        if (known->Font == font)
            return *(FLastFont = known.get());
    if (FFonts.size() >= FontCapacity)
        FFonts.clear();
    FFonts.push_back(std::make_unique<TFontMeasures>(font));
    return *(FLastFont = FFonts.back().get());
}

TTextSize TQtTextMeasurer::Measure(const TFontSpec& font, std::string_view utf8Text) {
    TFontMeasures& measures = MeasuresFor(font);
    if (IsNumberText(utf8Text) && measures.NumbersAddUp())
        return {measures.NumbersWidth(utf8Text), measures.Height};
    return {measures.Width(utf8Text, FCacheCapacity), measures.Height};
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
        0xC8D0D4, 0x984E00, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
        0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
        0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF};
    const unsigned index = color & 0xFFu;
    return index < std::size(system) ? system[index] : clBlack;
}
