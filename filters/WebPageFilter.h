#pragma once
// What the two web page formats share: one page file per written report page, placed
// next to the file the user chose and linked to its neighbours by a navigation line at
// the bottom. The chosen file itself only names the place: it is never created. The
// pages wait under temporary names and go in place together when the export ends, so a
// failed export leaves no page behind and the pages of an earlier one as they were.
#include "filters/ByteBuffer.h"
#include "filters/ExportFilter.h"
#include "filters/FilterHelpers.h"

#include <string>

struct TWebPageSettings {
    std::string PreviousCaption;
    std::string NextCaption;
    std::string Title;
    // Name the pages after the chosen file (week0001.htm) instead of RPT0001.HTM.
    bool UseFileName = false;
};

class TWebPageFilter : public TExportFilter {
public:
    TWebPageFilter(const std::string& fileName, TWebPageSettings settings);

    // Page n's file, in the chosen file's directory.
    std::string PageFileName(int n) const;
    // Page n's name as the other pages link to it (no directory).
    std::string PageLinkName(int n) const;

protected:
    // Sends the bytes to the current page file, as Windows-1252, instead of the chosen
    // file.
    void WriteText(std::string_view s) override;
    // Sends bytes already in Windows-1252 (markup of ASCII, texts converted once) as they
    // are.
    void WriteCp1252(std::string_view bytes);
    // Sends an element in one piece (a page is made of thousands of them): its opening
    // tag in two parts, already in Windows-1252, a report's text and its closing tag. The
    // text goes as Windows-1252 with the characters that HTML reads as markup ("<", ">",
    // "&") written as character references: a member called "Smith <Jr>" must neither
    // vanish nor break the page.
    void WriteElement(std::string_view opening, std::string_view openingEnd, std::string_view utf8,
                      std::string_view closing);
    void OpenOutput() override;
    void CloseOutput() override;
    void BeginPage() override;
    // The rest of the page head, after the opening tag and the title.
    virtual void WritePageHead() = 0;
    // The head's style sheet: the cells' default font, and every cell on one line.
    void WriteStyleSheet();

private:
    // Ends the current page's file with its navigation line.
    void FinishPage(bool last);
    std::string NavigationLine(bool last) const;
    // Room for n more bytes of the page at the returned place, after writing what the
    // block holds once it would grow beyond its usual size.
    char* Room(std::size_t n);
    void WriteEncoded();

    TWebPageSettings FSettings;
    TReplacingFiles FPages;
    TReplacingFile* FPageFile = nullptr; // the page being written, one of FPages
    // The page's text not yet written, in Windows-1252.
    TByteBuffer FEncoded;
};
