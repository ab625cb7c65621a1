#pragma once
// What the two web page formats share: one page file per written report page, placed
// next to the file the user chose and linked to its neighbours by a navigation line at
// the bottom. The chosen file itself only names the place: it is never created. The
// pages wait under temporary names and go in place together when the export ends, so a
// failed export leaves no page behind and the pages of an earlier one as they were.
#include "filters/ExportFilter.h"
#include "filters/FilterHelpers.h"
#include "platform/ByteWriter.h"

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
    // The page's bytes not yet sent, in Windows-1252, for the elements to be appended to
    // (a page is made of thousands): markup of ASCII and texts converted once as they are,
    // a report's text through AppendReportText. They go to the page file in pieces.
    TByteWriter& PageText();
    // Appends a report's text as Windows-1252 with the characters that HTML reads as
    // markup ("<", ">", "&") written as character references: a member called
    // "Smith <Jr>" must neither vanish nor break the page.
    static void AppendReportText(TByteWriter& page, std::string_view utf8);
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
    void WriteEncoded();

    TWebPageSettings FSettings;
    TReplacingFiles FPages;
    TReplacingFile* FPageFile = nullptr; // the page being written, one of FPages
    // The page's text not yet written, in Windows-1252.
    TByteWriter FEncoded;
};
