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
    WriteCp1252(ToCp1252(s));
}

void TWebPageFilter::WriteCp1252(std::string_view bytes) {
    FEncoded.Keep(PutBytes(Room(bytes.size()), bytes));
}

void TWebPageFilter::WriteElement(std::string_view opening, std::string_view openingEnd,
                                  std::string_view utf8, std::string_view closing) {
    char* at = Room(opening.size() + openingEnd.size() + HtmlEscapes.MostBytesFor(utf8.size()) +
                    closing.size());
    at = PutBytes(at, opening);
    at = PutBytes(at, openingEnd);
    at = ::WriteCp1252(at, utf8, HtmlEscapes);
    FEncoded.Keep(PutBytes(at, closing));
}

char* TWebPageFilter::Room(std::size_t n) {
    // Written in pieces of about this size: a page is made of thousands of small texts.
    constexpr std::size_t PieceSize = 1 << 16;
    if (FEncoded.Size() > 0 && FEncoded.Size() + n > PieceSize)
        WriteEncoded();
    return FEncoded.Room(n);
}

void TWebPageFilter::WriteEncoded() {
    FPageFile->Write(FEncoded.View());
    FEncoded.Clear();
}

void TWebPageFilter::OpenOutput() {
    FPages = {};
}

void TWebPageFilter::CloseOutput() {
    FPages.Commit();
}

void TWebPageFilter::BeginPage() {
    TExportFilter::BeginPage();
    const std::string name = PageFileName(PageNumber);
    FEncoded.Clear();
    try {
        FPageFile = &FPages.Add(name);
    } catch (const EFileError&) {
        throw EExportError("File Error: " + name);
    }
    WriteText("<HTML>\r\n");
    WriteText("<TITLE>" + FSettings.Title + "</TITLE>" + "\r\n");
    WritePageHead();
}

void TWebPageFilter::EndPage() {
    WriteText(NavigationLine());
    WriteText("</BODY>\r\n");
    WriteText("</HTML>\r\n");
    WriteEncoded();
    FPageFile->Finish();
    FPageFile = nullptr;
    TExportFilter::EndPage();
}

// The filter never learns which page is the last, so every page links to the one after
// it.
std::string TWebPageFilter::NavigationLine() const {
    std::string line = "<H1><B><P ALIGN=CENTER>";
    if (PageNumber > 1)
        line += "<A HREF=\"" + PageLinkName(PageNumber - 1) + "\">" + FSettings.PreviousCaption +
                "</A> ";
    line += "<A HREF=\"" + PageLinkName(PageNumber + 1) + "\">" + FSettings.NextCaption +
            "</A></B></H1>";
    return line;
}
