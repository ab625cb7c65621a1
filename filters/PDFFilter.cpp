/*
 * Builds the PDF in one pass over the report. OpenOutput writes the header and the catalog. Each
 * page writes its page dictionary, resources, content stream and length. CloseOutput writes the
 * fonts, the information dictionary and the page tree, which the pages have already referred to by
 * number. Object numbers 1 to 3 are fixed, so the catalog and the pages can point at objects
 * written last; every other number is reserved with NextObject when it is first needed. The calls
 * must come as OpenOutput, then BeginPage, WriteBand and EndPage for each page, then CloseOutput,
 * because BeginPage leaves the page dictionary open and WriteBand closes it.
 */
#include "PDFFilter.h"

#include "filters/Units.h"
#include "platform/ByteWriter.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"

#include <cstdio>

namespace {

// Ten pages per node of the page tree: 23 pages give three nodes of 10, 10 and 3 pages under the
// root.
constexpr int PagesPerNode = 10;
// Fixed object numbers that are referred to before their objects are written; the cross-reference
// table records their offsets wherever they end up.
constexpr int Catalog = 1;
constexpr int Information = 2;
constexpr int PageTreeRoot = 3;
// The first object number that is none of the fixed ones.
constexpr int FirstFreeObject = 4;

std::string Str(long long n) {
    return std::to_string(n);
}

std::string Ref(int object) {
    return TPDFObjectWriter::Ref(object);
}

} // namespace

TPDFFilter::TPDFFilter(const std::string& fileName, const TPDFFilterOptions& options)
    : TExportFilter(fileName), FOptions(options) {}

void TPDFFilter::OpenOutput() {
    TExportFilter::OpenOutput();
    // Arrival order, so that later texts are painted over earlier ones.
    ArrivalOrder = true;
    // Fonts are listed per export, so a filter used again starts its font list afresh, just as
    // Begin restarts the object numbers.
    FText.Clear();
    FPageNodes.clear();
    FPageCount = 0;
    // Writes the header line and hands out object numbers from 4 on.
    FObjects.Begin(*Output, FirstFreeObject);
    FObjects.BeginObject(Catalog);
    FObjects.Line("<< /Type /Catalog ");
    FObjects.Line("/Pages " + Ref(PageTreeRoot) + " >> ");
    FObjects.Line("endobj");
}

void TPDFFilter::BeginPage() {
    TExportFilter::BeginPage();
    FPageWidth = ToPoints(PaperWidth);
    FPageHeight = ToPoints(PaperHeight);
    // The count is taken before the increment, so pages 1, 11, 21 and so on each open a new node,
    // whose number is reserved ahead of its first page's.
    if (FPageCount % PagesPerNode == 0)
        FPageNodes.push_back({FObjects.NextObject(), {}});
    ++FPageCount;
    const int page = FObjects.NextObject();
    FPageNodes.back().Pages.push_back(page);
    FObjects.BeginObject(page);
    FObjects.Line("<< /Type /Page ");
    FObjects.Line("/Parent " + Ref(FPageNodes.back().Object) + " ");
}

void TPDFFilter::WriteBand(const TReportBand& band) {
    TExportFilter::WriteBand(band);
    // Four numbers for the page's other objects; AddFonts may reserve more for fonts first seen on
    // this page, and those font objects are written only at CloseOutput.
    FContentsObject = FObjects.NextObject();
    FLengthObject = FObjects.NextObject();
    FProcSetObject = FObjects.NextObject();
    const int resources = FObjects.NextObject();
    FText.AddFonts(band, FObjects);

    // This finishes the page dictionary begun in BeginPage, so each page is expected to have
    // exactly one band.
    FObjects.Line("/MediaBox [0 0 " + Str(FPageWidth) + " " + Str(FPageHeight) + "] ");
    FObjects.Line("/Resources " + Ref(resources));
    FObjects.Line("/Contents " + Ref(FContentsObject) + " >> ");
    FObjects.Line("endobj");

    FObjects.BeginObject(resources);
    FObjects.Line("<<");
    const auto& fonts = FText.BaseFonts();
    // Every base font seen so far in the document is listed, not only this page's; index i is the
    // /F name used by the text heads and by WriteFonts.
    if (!fonts.empty()) {
        std::string list = "/Font << ";
        for (size_t i = 0; i < fonts.size(); ++i)
            list += "/F" + Str(static_cast<long long>(i)) + " " + Ref(fonts[i].Object) + " ";
        FObjects.Line(list + ">>");
    }
    FObjects.Line("/ProcSet " + Ref(FProcSetObject));
    FObjects.Line(">>");
    FObjects.Line("endobj");

    FObjects.BeginObject(FContentsObject);
    // The length is not known until the stream has been written, so it is an indirect reference to
    // an object that EndPage writes.
    FObjects.Line("<< /Length " + Ref(FLengthObject) + " >> ");
    FObjects.Line("stream");
    FObjects.BeginStream();
    // The page's text objects go out in one piece: a long report has hundreds of thousands.
    FObjects.Lines(FText.Content(band, FPageHeight));
}

void TPDFFilter::EndPage() {
    TExportFilter::EndPage();
    // The bytes counted since BeginStream, less one, give the length, which goes into the object
    // that /Length refers to.
    const std::int64_t length = FObjects.StreamLength() - 1;
    FObjects.Line("endstream");
    FObjects.Line("endobj");
    FObjects.BeginObject(FLengthObject);
    FObjects.Line(Str(length));
    FObjects.Line("endobj");
    FObjects.BeginObject(FProcSetObject);
    FObjects.Line("[ /PDF /Text ] ");
    FObjects.Line("endobj");
}

// Each font object takes the number reserved when the font was first seen, with the same /F name
// as in the resources.
void TPDFFilter::WriteFonts() {
    const auto& fonts = FText.BaseFonts();
    for (size_t i = 0; i < fonts.size(); ++i) {
        FObjects.BeginObject(fonts[i].Object);
        FObjects.Line("<< /Type /Font ");
        FObjects.Line("/Subtype /Type1 ");
        FObjects.Line("/Name /F" + Str(static_cast<long long>(i)) + " ");
        FObjects.Line("/BaseFont /" + fonts[i].Name + " ");
        FObjects.Line("/Encoding /WinAnsiEncoding >>");
        FObjects.Line("endobj");
    }
}

void TPDFFilter::WriteInformation() {
    // Each value is escaped for a literal string and converted to code page 1252 bytes, so
    // parentheses and backslashes in it do not end the string.
    const auto text = [](const std::string& utf8) {
        return TByteWriter().Escaped(utf8, PdfLiteralEscapes, Cp1252Byte).Release();
    };
    // Only the date goes into CreationDate, as D:YYYYMMDD.
    const TDateParts today = DecodeDate(Clock::Now());
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", today.Year, today.Month, today.Day);
    FObjects.BeginObject(Information);
    FObjects.Line("<< /Creator (" + text(FOptions.Creator) + ")");
    FObjects.Line(std::string("/CreationDate (D:") + date + ")");
    FObjects.Line("/Title (" + text(FOptions.Title) + ")");
    FObjects.Line("/Author (" + text(FOptions.Author) + ")");
    FObjects.Line("/Producer (TExportFilter)");
    FObjects.Line("/Keywords (" + text(FOptions.Keywords) + ")");
    FObjects.Line("/Subject (" + text(FOptions.Subject) + ") >>");
    FObjects.Line("endobj");
}

// The root's Count is the total number of pages; each node counts only its own pages and names the
// root as its parent.
void TPDFFilter::WritePageTree() {
    FObjects.BeginObject(PageTreeRoot);
    FObjects.Line("<< /Type /Pages ");
    std::string kids = "/Kids [ ";
    for (const TPageNode& node : FPageNodes)
        kids += Ref(node.Object) + " ";
    FObjects.Line(kids + " ] ");
    FObjects.Line("/Count " + Str(FPageCount) + " >> ");
    FObjects.Line("endobj");

    for (const TPageNode& node : FPageNodes) {
        FObjects.BeginObject(node.Object);
        FObjects.Line("<< /Type /Pages ");
        std::string pages = "/Kids [ ";
        for (const int page : node.Pages) {
            // Two appends: " " + Ref(...) draws GCC 12's false -Wrestrict at -O3.
            pages += ' ';
            pages += Ref(page);
        }
        FObjects.Line(pages + " ] ");
        FObjects.Line("/Count " + Str(static_cast<long long>(node.Pages.size())) + " ");
        FObjects.Line("/Parent " + Ref(PageTreeRoot) + " >> ");
        FObjects.Line("endobj");
    }
}

// Fonts, information and the page tree come last because only now are all fonts and pages known;
// Finish then writes the cross-reference entries for every object begun.
void TPDFFilter::CloseOutput() {
    WriteFonts();
    WriteInformation();
    WritePageTree();
    FObjects.Finish(Catalog, Information);
    TExportFilter::CloseOutput();
}
