#include "PDFFilter.h"

#include "filters/ExportOptions.h"
#include "filters/FilterHelpers.h"
#include "filters/Units.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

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

// Appends the text of an item as the operand of Tj, escaped as EscapeLiteral does; each
// line break starts a new text line (T*), so a multi-line text keeps its lines.
void AppendShowTextOperand(std::string& out, const std::string& utf8) {
    // Most texts are plain ASCII that needs neither conversion nor escapes.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) {
            return c >= ' ' && c <= '~' && c != '\\' && c != '(' && c != ')';
        })) {
        out.append(utf8);
        return;
    }
    for (const char c : ToCp1252(utf8)) {
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += ") Tj T* (";
        } else if (c != '\n') {
            out += c;
        }
    }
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

void TPDFFilter::WriteText(std::string_view s) {
    std::string line;
    line.reserve(s.size() + 2);
    line.append(s);
    line.append("\r\n");
    WriteLines(line);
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
    // Every text asks, twice; the answer for a font once found does not change.
    for (const auto& [known, number] : FFontNumbers)
        if (known == font)
            return number;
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
    FFontNumbers.emplace_back(font, number);
    return number;
}

void TPDFFilter::OpenOutput() {
    TExportFilter::OpenOutput();
    GroupByRows = false;
    FFontNames.clear();
    FFontObjects.clear();
    FFontNumbers.clear();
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

    // Arrival order, so that later texts are painted over earlier ones.
    TReportBand items = band;
    std::stable_sort(items.begin(), items.end(), [](const TReportItem* a, const TReportItem* b) {
        return a->Sequence < b->Sequence;
    });
    // Each text's font number, registering new fonts in this order. A page's fonts stay
    // unchanged while it is written, so a text in the same font object as the one before
    // takes its number.
    std::vector<int>& numbers = FFontNumbersOfTexts;
    numbers.clear();
    const TFontSpec* previous = nullptr;
    for (const TReportItem* item : items) {
        numbers.push_back(item->Font == previous ? numbers.back() : FontNumber(*item->Font));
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
    std::string& content = FContent;
    content.clear();
    for (size_t i = 0; i < items.size(); ++i)
        AppendTextObject(content, *items[i], numbers[i]);
    WriteLines(content);
}

void TPDFFilter::AppendTextObject(std::string& out, const TReportItem& item, int fontNumber) const {
    const TFontSpec& font = *item.Font;
    const int x = ToPoints(item.TextLeft);
    // The top of the text, not its baseline, decides the height on the page.
    const int y = FPageHeight - ToPoints(item.Top) + 2;
    out.append("BT\r\n");
    if (font.Color != 0)
        out.append(PdfRgb(font.Color)).append(" rg\r\n");
    TLineBuilder head;
    head << "/F" << fontNumber << " " << font.Size << " Tf\r\n"
         << font.Size + 2 << " TL\r\n"
         << x << " " << y << " Td (";
    out.append(head.View());
    AppendShowTextOperand(out, item.Text);
    out.append(") Tj \r\n");
    if (font.Color != 0)
        out.append(PdfRgb(clBlack)).append(" rg\r\n");
    out.append("ET\r\n");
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
    const TPDFFilterOptions& options = ExportOptions().PDFOptions;
    const auto text = [](const std::string& utf8) { return EscapeLiteral(ToCp1252(utf8)); };
    const TDateParts today = DecodeDate(Clock::Now());
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", today.Year, today.Month, today.Day);
    Record(Information);
    WriteText("2 0 obj");
    WriteText("<< /Creator (" + text(options.Creator) + ")");
    WriteText(std::string("/CreationDate (D:") + date + ")");
    WriteText("/Title (" + text(options.Title) + ")");
    WriteText("/Author (" + text(options.Author) + ")");
    WriteText("/Producer (TExportFilter)");
    WriteText("/Keywords (" + text(options.Keywords) + ")");
    WriteText("/Subject (" + text(options.Subject) + ") >>");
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
    for (const TXrefEntry& entry : FXref) {
        char offset[24];
        std::snprintf(offset, sizeof offset, "%010lld", static_cast<long long>(entry.Offset));
        WriteText(std::string(offset) + " 00000 n");
    }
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
