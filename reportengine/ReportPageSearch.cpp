/*
 * Searches display lists. TTextMatcher folds the needle once. Each text line is then scanned
 * either as lower-cased ASCII bytes or folded with a map from each folded unit back to its source
 * units, so hits come out in the text's own QString positions. TReportPageSearch runs the matcher
 * page by page, resuming from FNext.
 */
#include "ReportPageSearch.h"

#include <QList>
#include <algorithm>

namespace {

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// text folded for comparison, and for every unit of it where in text it came from.
struct TFolded {
    QString Text;
    std::vector<int> From; // first unit of the source character
    std::vector<int> To;   // one past its last unit
};

void Append(TFolded& folded, char32_t code, int from, int to) {
    const char32_t lower = QChar::toCaseFolded(code);
    // A folded code point that needs a surrogate pair gives two units, and both map to the same
    // source span.
    if (QChar::requiresSurrogates(lower)) {
        folded.Text += QChar(QChar::highSurrogate(lower));
        folded.Text += QChar(QChar::lowSurrogate(lower));
        folded.From.insert(folded.From.end(), 2, from);
        folded.To.insert(folded.To.end(), 2, to);
    } else {
        folded.Text += QChar(static_cast<char16_t>(lower));
        folded.From.push_back(from);
        folded.To.push_back(to);
    }
}

// Case folded and fully decomposed, so "É", "é" and "e" followed by a combining acute
// accent compare alike; without accents the combining marks are left out.
TFolded Fold(const QString& text, bool ignoreAccents) {
    TFolded folded;
    folded.Text.reserve(text.size());
    for (int i = 0; i < text.size();) {
        char32_t code = text[i].unicode();
        int next = i + 1;
        // A high surrogate with no low surrogate after it is taken alone.
        if (QChar::isHighSurrogate(code) && next < text.size() && text[next].isLowSurrogate())
            code = QChar::surrogateToUcs4(text[i], text[next++]);
        if (code < 0x80) {
            Append(folded, code, i, next);
        } else {
            // Every part of the decomposed character maps back to the whole source character. "é"
            // gives "e" plus a combining acute, both spanning [i, i + 1); when accents are
            // ignored, only the "e" is kept.
            const QString decomposed =
                text.mid(i, next - i).normalized(QString::NormalizationForm_D);
            for (const char32_t part : decomposed.toUcs4())
                if (!ignoreAccents || QChar::category(part) != QChar::Mark_NonSpacing)
                    Append(folded, part, i, next);
        }
        i = next;
    }
    return folded;
}

} // namespace

TTextMatcher::TTextMatcher(const QString& needle) {
    const QString withoutAccents = Fold(needle, true).Text;
    const QString withAccents = Fold(needle, false).Text;
    // Accents count only if dropping them changes the needle. "e" folds alike both ways, so
    // accents are ignored; "é" does not, so they are kept.
    FIgnoreAccents = withoutAccents == withAccents;
    FNeedle = FIgnoreAccents ? withoutAccents : withAccents;
    const std::string bytes = FNeedle.toStdString();
    if (IsAscii(bytes))
        FAsciiNeedle = bytes;
}

void TTextMatcher::FindInText(const std::string& text, int pageIndex, int textIndex,
                              std::vector<TSearchHit>& hits) const {
    // In an ASCII text each byte is one QString unit, so byte positions are already hit positions.
    if (IsAscii(text)) {
        // Nothing outside ASCII can match a plain ASCII text.
        if (FAsciiNeedle.empty() || text.size() < FAsciiNeedle.size())
            return;
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
        // Each search resumes after the previous hit, so "aa" in "aaaa" gives hits at 0 and 2.
        for (size_t at = lower.find(FAsciiNeedle); at != std::string::npos;
             at = lower.find(FAsciiNeedle, at + FAsciiNeedle.size()))
            hits.push_back({pageIndex, textIndex, static_cast<int>(at),
                            static_cast<int>(FAsciiNeedle.size())});
        return;
    }
    const TFolded folded = Fold(QString::fromStdString(text), FIgnoreAccents);
    for (qsizetype at = folded.Text.indexOf(FNeedle); at >= 0;
         at = folded.Text.indexOf(FNeedle, at + FNeedle.size())) {
        const int start = folded.From[at];
        // The hit ends after the source character that produced the needle's last folded unit.
        const int end = folded.To[at + FNeedle.size() - 1];
        // A character folded into several units cannot hold the end of one hit and the
        // start of the next.
        if (!hits.empty() && hits.back().Page == pageIndex && hits.back().Text == textIndex &&
            start < hits.back().Start + hits.back().Length)
            continue;
        hits.push_back({pageIndex, textIndex, start, end - start});
    }
}

void TTextMatcher::FindInPage(const TReportPage& page, int pageIndex,
                              std::vector<TSearchHit>& hits) const {
    // An empty needle finds nothing here, so FindInText never receives one.
    if (Empty())
        return;
    for (size_t index = 0; index < page.Texts.size(); ++index)
        FindInText(page.Texts[index].Text, pageIndex, static_cast<int>(index), hits);
}

// Only a reference to the pages is kept, so they must outlive the search. An empty needle marks
// every page as scanned at once, with no hits.
TReportPageSearch::TReportPageSearch(const std::vector<TReportPage>& pages, const QString& needle)
    : FPages(pages), FMatcher(needle) {
    if (FMatcher.Empty())
        FNext = static_cast<int>(FPages.size());
}

bool TReportPageSearch::Step(int pageCount) {
    // With 10 pages and FNext at 8, Step(5) scans pages 8 and 9 and returns true. A pageCount of 0
    // or less scans nothing.
    const int end = std::min(static_cast<int>(FPages.size()), FNext + pageCount);
    for (; FNext < end; ++FNext)
        FMatcher.FindInPage(FPages[FNext], FNext, FHits);
    return Finished();
}
