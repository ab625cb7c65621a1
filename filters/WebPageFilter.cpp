#include "WebPageFilter.h"

#include "filters/ExportError.h"
#include "platform/Cp1252.h"

#include <cstdio>
#include <filesystem>

namespace {
const TAsciiEscapes HtmlEscapes = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}};
} // namespace

TWebPageFilter::TWebPageFilter(const std::string& fileName, TWebPageSettings settings)
    : TExportFilter(fileName), FSettings(std::move(settings)) {}

std::string TWebPageFilter::PageLinkName(int n) const {
    if (FSettings.UseFileName)
        return NumberedFileName(FFileName, n, false);
    char name[32];
    std::snprintf(name, sizeof name, "RPT%04d.HTM", n);
    return name;
}

std::string TWebPageFilter::PageFileName(int n) const {
    if (FSettings.UseFileName)
        return NumberedFileName(FFileName, n, true);
    return (std::filesystem::path(FFileName).parent_path() / PageLinkName(n)).string();
}

void TWebPageFilter::WriteText(std::string_view s) {
    PageText().InCodePage(s, Cp1252Byte);
}

TByteWriter& TWebPageFilter::PageText() {
    // Written in pieces of about this size: a page is made of thousands of small texts.
    constexpr std::size_t PieceSize = 1 << 16;
    if (FEncoded.Size() >= PieceSize)
        WriteEncoded();
    return FEncoded;
}

void TWebPageFilter::AppendReportText(TByteWriter& page, std::string_view utf8) {
    page.Escaped(utf8, HtmlEscapes, Cp1252Byte);
}

void TWebPageFilter::WriteEncoded() {
    FPageFile->Write(FEncoded.View());
    FEncoded.Clear();
}

void TWebPageFilter::OpenOutput() {
    FPages = {};
}

// The cells are as wide as their texts measured in Arial: a browser's own sans-serif
// font may be wider, and a text broken onto a second line would spill over the row
// below, so Arial comes first and no text wraps.
void TWebPageFilter::WriteStyleSheet() {
    WriteText("<HEAD>\r\n");
    WriteText("<STYLE TYPE=\"text/css\">\r\n");
    WriteText("<!--\r\n");
    WriteText("  TD { font-size: 10pt; font-family: Arial, sans-serif; white-space: nowrap }\r\n");
    WriteText("-->\r\n");
    WriteText("</STYLE>\r\n");
    WriteText("</HEAD>\r\n");
}

void TWebPageFilter::CloseOutput() {
    if (FPageFile)
        FinishPage(true);
    FPages.Commit();
}

void TWebPageFilter::BeginPage() {
    // A page follows: the one before is not the last.
    if (FPageFile)
        FinishPage(false);
    TExportFilter::BeginPage();
    const std::string name = PageFileName(PageNumber);
    FEncoded.Clear();
    try {
        FPageFile = &FPages.Add(name);
    } catch (const EFileError&) {
        std::error_code ignored;
        throw EExportError("File Error: " + std::filesystem::absolute(name, ignored).string());
    }
    WriteText("<HTML>\r\n");
    WriteText("<TITLE>" + FSettings.Title + "</TITLE>" + "\r\n");
    WritePageHead();
}

// A page's navigation line waits for the next page or the end of the export: only then is
// it known whether the page is the last.
void TWebPageFilter::FinishPage(bool last) {
    WriteText(NavigationLine(last));
    WriteText("</BODY>\r\n");
    WriteText("</HTML>\r\n");
    WriteEncoded();
    FPageFile->Finish();
    FPageFile = nullptr;
}

// The last page links back only, and a single page has no line: a link onward would lead
// nowhere, or to a stale page of an earlier, longer export in the same folder.
std::string TWebPageFilter::NavigationLine(bool last) const {
    if (last && PageNumber == 1)
        return "";
    std::string line = "<H1><B><P ALIGN=CENTER>";
    if (PageNumber > 1)
        line += "<A HREF=\"" + PageLinkName(PageNumber - 1) + "\">" + FSettings.PreviousCaption +
                (last ? "</A>" : "</A> ");
    if (!last)
        line +=
            "<A HREF=\"" + PageLinkName(PageNumber + 1) + "\">" + FSettings.NextCaption + "</A>";
    return line + "</B></H1>";
}
