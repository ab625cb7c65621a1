#include "PDFFilter.h"

#include "filters/FilterHelpers.h"
#include "filters/Units.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iterator>

namespace {

constexpr int PagesPerNode = 10;
constexpr int Catalog = 1;
constexpr int Information = 2;
constexpr int PageTreeRoot = 3;

std::string Str(std::int64_t n) {
    return std::to_string(n);
}

std::string Ref(int object) {
    return Str(object) + " 0 R";
}

std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A channel of 0 to 255 as a fraction of 255 with three decimals, rounded. Integer
// arithmetic keeps the "." and the digits free of the locale; no channel falls
// exactly halfway between two thousandths.
std::string Fraction(unsigned channel) {
    const unsigned thousandths = (channel * 2000 + 255) / 510;
    char text[8];
    text[0] = static_cast<char>('0' + thousandths / 1000);
    text[1] = '.';
    text[2] = static_cast<char>('0' + thousandths / 100 % 10);
    text[3] = static_cast<char>('0' + thousandths / 10 % 10);
    text[4] = static_cast<char>('0' + thousandths % 10);
    return std::string(text, 5);
}

// Makes text safe inside a literal string: the delimiters and the escape character
// are escaped, so no text can end the string early or swallow the next character.
std::string EscapeLiteral(std::string_view text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "\\", "\\\\"), "(", "\\("), ")", "\\)");
}

// The bytes that go into a literal string as they are: printable ASCII without the
// delimiters and the escape character.
constexpr std::array<bool, 256> IsPlainLiteralByte = [] {
    std::array<bool, 256> table{};
    for (int c = ' '; c <= '~'; ++c)
        table[static_cast<std::size_t>(c)] = c != '\\' && c != '(' && c != ')';
    return table;
}();

// Copies the text to out and tells whether it goes into a literal string as it is, as
// most texts do; checking and copying in one pass costs less than either apart.
bool PutIfPlainLiteral(char*& out, std::string_view text) {
    bool plain = true;
    for (const char c : text) {
        *out++ = c;
        plain &= IsPlainLiteralByte[static_cast<unsigned char>(c)];
    }
    return plain;
}

// Writes the Windows-1252 bytes of a text as the operand of Tj, escaped as EscapeLiteral
// does; each line break starts a new text line (T*), so a multi-line text keeps its
// lines. The room at out must hold LiteralBytesAtMost(cp1252.size()) bytes.
constexpr std::string_view NextTextLine = ") Tj T* (";
constexpr std::size_t LiteralBytesAtMost(std::size_t cp1252Size) {
    return cp1252Size * NextTextLine.size();
}
char* WriteLiteral(char* out, std::string_view cp1252) {
    for (const char c : cp1252) {
        if (c == '\\' || c == '(' || c == ')') {
            *out++ = '\\';
            *out++ = c;
        } else if (c == '\r') {
            out = std::copy(NextTextLine.begin(), NextTextLine.end(), out);
        } else if (c != '\n') {
            *out++ = c;
        }
    }
    return out;
}

TShortBytes<12> IntDigits(int n) {
    char digits[DecimalRoom];
    return TShortBytes<12>(
        std::string_view(digits, static_cast<std::size_t>(WriteDecimal(digits, n) - digits)));
}

} // namespace

std::string BaseFontFor(const TFontSpec& font) {
    const std::string name = UpperAscii(font.Name);
    std::string base = "Times-Roman";
    if (name.find("COURIER") != std::string::npos)
        base = font.Bold ? "Courier-Bold" : "Courier";
    if (name.find("ARIAL") != std::string::npos)
        base = font.Bold ? "Helvetica-Bold" : "Helvetica";
    if (name.find("TIMES") != std::string::npos)
        base = font.Bold ? "Times-Bold" : "Times-Roman";
    return base;
}

std::string PdfRgb(TColor color) {
    const TColor rgb = ResolveColor(color);
    return Fraction(rgb & 0xFF) + " " + Fraction((rgb >> 8) & 0xFF) + " " +
           Fraction((rgb >> 16) & 0xFF);
}

TPDFFilter::TPDFFilter(const std::string& fileName, const TPDFFilterOptions& options)
    : TExportFilter(fileName), FOptions(options) {}

void TPDFFilter::WriteText(std::string_view s) {
    WriteLines(s);
    WriteLines("\r\n");
}

void TPDFFilter::WriteLines(std::string_view lines) {
    TExportFilter::WriteText(lines);
    FOffset += static_cast<std::int64_t>(lines.size());
    FStreamLength += static_cast<std::int64_t>(lines.size());
}

void TPDFFilter::Record(int object) {
    FXref.push_back({object, FOffset});
}

int TPDFFilter::FontNumber(const TFontSpec& font) {
    const std::string base = BaseFontFor(font);
    const std::string key = UpperAscii(base);
    int number = -1;
    for (size_t i = 0; i < FFontNames.size() && number < 0; ++i)
        if (UpperAscii(FFontNames[i]) == key)
            number = static_cast<int>(i);
    if (number < 0) {
        FFontNames.push_back(base);
        FFontObjects.push_back(NextObject());
        number = static_cast<int>(FFontNames.size() - 1);
    }
    return number;
}

std::size_t TPDFFilter::TextFontIndex(const TFontSpec& font) {
    // Every text asks; what a font once gave does not change.
    for (size_t i = 0; i < FTextFonts.size(); ++i)
        if (FTextFonts[i].Font == font)
            return i;
    const int number = FontNumber(font);
    const std::string colour = font.Color != 0 ? PdfRgb(font.Color) + " rg\r\n" : "";
    TLineBuilder head;
    head << "BT\r\n"
         << colour << "/F" << number << " " << font.Size << " Tf\r\n"
         << font.Size + 2 << " TL\r\n";
    const std::string tail =
        ") Tj \r\n" + (font.Color != 0 ? PdfRgb(clBlack) + " rg\r\n" : "") + "ET\r\n";
    FTextFonts.push_back({font, number, TShortBytes<80>(head.View()), TShortBytes<48>(tail)});
    return FTextFonts.size() - 1;
}

void TPDFFilter::OpenOutput() {
    TExportFilter::OpenOutput();
    // Arrival order, so that later texts are painted over earlier ones.
    ArrivalOrder = true;
    FFontNames.clear();
    FFontObjects.clear();
    FTextFonts.clear();
    FXref.clear();
    FPageNodes.clear();
    FNextObject = 4;
    FOffset = 0;
    FPageCount = 0;
    WriteText("%PDF-1.2");
    Record(Catalog);
    WriteText("1 0 obj");
    WriteText("<< /Type /Catalog ");
    WriteText("/Pages " + Ref(PageTreeRoot) + " >> ");
    WriteText("endobj");
}

void TPDFFilter::BeginPage() {
    TExportFilter::BeginPage();
    FPageWidth = ToPoints(PaperWidth);
    FPageHeight = ToPoints(PaperHeight);
    FLastY = TIntDigits();
    if (FPageCount % PagesPerNode == 0)
        FPageNodes.push_back({NextObject(), {}});
    ++FPageCount;
    const int page = NextObject();
    FPageNodes.back().Pages.push_back(page);
    Record(page);
    WriteText(Str(page) + " 0 obj");
    WriteText("<< /Type /Page ");
    WriteText("/Parent " + Ref(FPageNodes.back().Object) + " ");
}

void TPDFFilter::WriteBand(const TReportBand& band) {
    TExportFilter::WriteBand(band);
    FContentsObject = NextObject();
    FLengthObject = NextObject();
    FProcSetObject = NextObject();
    const int resources = NextObject();

    // Each text's font, registering new fonts in this order. A page's fonts stay
    // unchanged while it is written, so a text in the same font object as the one before
    // takes its entry.
    std::vector<std::size_t>& textFonts = FTextFontsOfTexts;
    textFonts.clear();
    const TFontSpec* previous = nullptr;
    for (const TReportItem* item : band) {
        textFonts.push_back(item->Font == previous ? textFonts.back() : TextFontIndex(*item->Font));
        previous = item->Font;
    }

    WriteText("/MediaBox [0 0 " + Str(FPageWidth) + " " + Str(FPageHeight) + "] ");
    WriteText("/Resources " + Ref(resources));
    WriteText("/Contents " + Ref(FContentsObject) + " >> ");
    WriteText("endobj");

    Record(resources);
    WriteText(Str(resources) + " 0 obj");
    WriteText("<<");
    if (!FFontNames.empty()) {
        std::string fonts = "/Font << ";
        for (size_t i = 0; i < FFontNames.size(); ++i)
            fonts += "/F" + Str(static_cast<std::int64_t>(i)) + " " + Ref(FFontObjects[i]) + " ";
        WriteText(fonts + ">>");
    }
    WriteText("/ProcSet " + Ref(FProcSetObject));
    WriteText(">>");
    WriteText("endobj");

    Record(FContentsObject);
    WriteText(Str(FContentsObject) + " 0 obj");
    WriteText("<< /Length " + Ref(FLengthObject) + " >> ");
    WriteText("stream");
    FStreamLength = 0;
    // The page's text objects go out in one piece: a long report has hundreds of thousands.
    FContent.Clear();
    for (size_t i = 0; i < band.size(); ++i)
        AppendTextObject(*band[i], FTextFonts[textFonts[i]]);
    WriteLines(FContent.View());
}

void TPDFFilter::AppendTextObject(const TReportItem& item, const TTextFont& font) {
    TEdgeDigits& x = FEdges[static_cast<std::uint32_t>(item.TextLeft) % FEdges.size()];
    if (!x.Known || x.Edge != item.TextLeft) {
        x.Edge = item.TextLeft;
        x.Known = true;
        x.Digits = IntDigits(ToPoints(item.TextLeft));
    }
    // The top of the text, not its baseline, decides the height on the page. The texts of
    // a row share their top, and so the digits of their height.
    if (FLastY.size() == 0 || item.Top != FLastTop) {
        FLastTop = item.Top;
        FLastY = IntDigits(FPageHeight - ToPoints(item.Top) + 2);
    }
    constexpr std::string_view position = " Td (";
    const std::size_t fixed =
        font.Head.Size + x.Digits.Size + 1 + FLastY.Size + position.size() + font.Tail.Size;
    char* out = FContent.Room(fixed + LiteralBytesAtMost(item.Text.size()));
    out = font.Head.PutInto(out);
    out = x.Digits.PutInto(out);
    *out++ = ' ';
    out = FLastY.PutInto(out);
    out = PutBytes(out, position);
    char* const literal = out;
    if (!PutIfPlainLiteral(out, item.Text))
        out = PutBytes(literal, LiteralFor(item.Text));
    out = font.Tail.PutInto(out);
    FContent.Keep(out);
}

const std::string& TPDFFilter::LiteralFor(const std::string& text) {
    // Such a text (a name with an accent, say) mostly stands in the rows before and after
    // too.
    if (text != FLiteralText) {
        FLiteralText = text;
        FConverted.clear();
        AppendCp1252(FConverted, text);
        FLiteral.resize(LiteralBytesAtMost(FConverted.size()));
        FLiteral.resize(
            static_cast<std::size_t>(WriteLiteral(FLiteral.data(), FConverted) - FLiteral.data()));
    }
    return FLiteral;
}

void TPDFFilter::EndPage() {
    TExportFilter::EndPage();
    const std::int64_t length = FStreamLength - 1;
    WriteText("endstream");
    WriteText("endobj");
    Record(FLengthObject);
    WriteText(Str(FLengthObject) + " 0 obj");
    WriteText(Str(length));
    WriteText("endobj");
    Record(FProcSetObject);
    WriteText(Str(FProcSetObject) + " 0 obj");
    WriteText("[ /PDF /Text ] ");
    WriteText("endobj");
}

void TPDFFilter::WriteFonts() {
    for (size_t i = 0; i < FFontNames.size(); ++i) {
        const int object = FFontObjects[i];
        Record(object);
        WriteText(Str(object) + " 0 obj");
        WriteText("<< /Type /Font ");
        WriteText("/Subtype /Type1 ");
        WriteText("/Name /F" + Str(static_cast<std::int64_t>(i)) + " ");
        WriteText("/BaseFont /" + FFontNames[i] + " ");
        WriteText("/Encoding /WinAnsiEncoding >>");
        WriteText("endobj");
    }
}

void TPDFFilter::WriteInformation() {
    const auto text = [](const std::string& utf8) { return EscapeLiteral(ToCp1252(utf8)); };
    const TDateParts today = DecodeDate(Clock::Now());
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", today.Year, today.Month, today.Day);
    Record(Information);
    WriteText("2 0 obj");
    WriteText("<< /Creator (" + text(FOptions.Creator) + ")");
    WriteText(std::string("/CreationDate (D:") + date + ")");
    WriteText("/Title (" + text(FOptions.Title) + ")");
    WriteText("/Author (" + text(FOptions.Author) + ")");
    WriteText("/Producer (TExportFilter)");
    WriteText("/Keywords (" + text(FOptions.Keywords) + ")");
    WriteText("/Subject (" + text(FOptions.Subject) + ") >>");
    WriteText("endobj");
}

void TPDFFilter::WritePageTree() {
    Record(PageTreeRoot);
    WriteText("3 0 obj");
    WriteText("<< /Type /Pages ");
    std::string kids = "/Kids [ ";
    for (const TPageNode& node : FPageNodes)
        kids += Ref(node.Object) + " ";
    WriteText(kids + " ] ");
    WriteText("/Count " + Str(FPageCount) + " >> ");
    WriteText("endobj");

    for (const TPageNode& node : FPageNodes) {
        Record(node.Object);
        WriteText(Str(node.Object) + " 0 obj");
        WriteText("<< /Type /Pages ");
        std::string pages = "/Kids [ ";
        for (size_t i = 0; i < node.Pages.size(); ++i)
            pages += " " + Ref(node.Pages[i]);
        WriteText(pages + " ] ");
        WriteText("/Count " + Str(static_cast<std::int64_t>(node.Pages.size())) + " ");
        WriteText("/Parent " + Ref(PageTreeRoot) + " >> ");
        WriteText("endobj");
    }
}

void TPDFFilter::WriteCrossReferenceAndTrailer() {
    const std::int64_t start = FOffset;
    std::sort(FXref.begin(), FXref.end(),
              [](const TXrefEntry& a, const TXrefEntry& b) { return a.Object < b.Object; });
    const std::int64_t size = static_cast<std::int64_t>(FXref.size()) + 1;
    WriteText("xref");
    WriteText("0 " + Str(size));
    WriteText("0000000000 65535 f");
    std::string entries;
    for (const TXrefEntry& entry : FXref) {
        // The offset in ten digits, zeros in front.
        char digits[24];
        const auto length = static_cast<std::size_t>(
            std::to_chars(digits, std::end(digits), entry.Offset).ptr - digits);
        if (length < 10)
            entries.append(10 - length, '0');
        entries.append(digits, length).append(" 00000 n\r\n");
    }
    WriteLines(entries);
    WriteText("trailer");
    WriteText("<< /Root " + Ref(Catalog) + " ");
    WriteText("/Info " + Ref(Information) + " ");
    WriteText("/Size " + Str(size) + " >> ");
    WriteText("startxref");
    WriteText(Str(start));
    // The end marker closes the file without a line end.
    TExportFilter::WriteText("%%EOF");
}

void TPDFFilter::CloseOutput() {
    WriteFonts();
    WriteInformation();
    WritePageTree();
    WriteCrossReferenceAndTrailer();
    TExportFilter::CloseOutput();
}
