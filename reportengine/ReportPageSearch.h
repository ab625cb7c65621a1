#pragma once
// Finding a text in rendered pages. It reads the display lists, so it finds exactly the
// texts the pages hold, at any zoom, without drawing anything. Letter case never
// matters. Accents matter only when the text looked for has some: "e" finds "e", "é"
// and "É"; "é" finds "é" and "É" but not "e". Precomposed and combined accents are alike.
// A hit lies within one text line of the display list.
#include "ReportPage.h"

#include <QString>
#include <string>
#include <vector>

struct TSearchHit {
    int Page = 0;  // index in the pages searched: 0 for the first
    int Text = 0;  // index in that page's Texts
    int Start = 0; // the found characters in the text, counted as QString counts them
    int Length = 0;
    bool operator==(const TSearchHit&) const = default;
};

// What is looked for, folded once.
class TTextMatcher {
public:
    explicit TTextMatcher(const QString& needle);
    bool Empty() const { return FNeedle.isEmpty(); }
    // Appends the hits in one page, in display-list order; hits do not overlap.
    void FindInPage(const TReportPage& page, int pageIndex, std::vector<TSearchHit>& hits) const;

private:
    void FindInText(const std::string& text, int pageIndex, int textIndex,
                    std::vector<TSearchHit>& hits) const;
    QString FNeedle;
    bool FIgnoreAccents = true;
    // The needle as lower-case ASCII bytes when it is plain ASCII: most texts are, and
    // those are searched as bytes without a conversion.
    std::string FAsciiNeedle;
};

// A search over a document's pages that goes on in steps, so that a window can stay
// responsive on a very long report: each Step scans a few pages and adds their hits.
// Hits stay in page order, so a hit's number is final as soon as it is found.
class TReportPageSearch {
public:
    TReportPageSearch(const std::vector<TReportPage>& pages, const QString& needle);
    // Scans up to pageCount more pages; true once every page is scanned.
    bool Step(int pageCount);
    bool Finished() const { return FNext >= static_cast<int>(FPages.size()); }
    // Pages scanned so far, from the first.
    int Scanned() const { return FNext; }
    const std::vector<TSearchHit>& Hits() const { return FHits; }

private:
    const std::vector<TReportPage>& FPages;
    TTextMatcher FMatcher;
    int FNext = 0;
    std::vector<TSearchHit> FHits;
};
