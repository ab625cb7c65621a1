// The web pages and the rich-text document as real readers see them: headless Chromium
// for the HTML and CSS2 pages, LibreOffice for the RTF. Each test skips when its reader
// is not installed.
#include "filters/CSS2Filter.h"
#include "filters/HTMLFilter.h"
#include "filters/RTFFilter.h"
#include "tests/filters/Placement.h"
#include "tests/support/SampleReport.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Passes the report on to a filter and keeps every page's texts, row by row.
class TRecordingFilter : public TReportExportFilter {
public:
    explicit TRecordingFilter(TReportExportFilter& target)
        : TReportExportFilter(target.FileName()), FTarget(target) {}
    // Page, then rows from top to bottom, each row's texts in arrival order.
    std::vector<std::map<double, std::vector<std::string>>> Pages;

    void BeginExport(int w, int h, const TFontSpec& font) override {
        FTarget.BeginExport(w, h, font);
    }
    void ClosePage() override { FTarget.ClosePage(); }
    void EndExport() override { FTarget.EndExport(); }
    void OpenPage() override {
        Pages.emplace_back();
        FTarget.OpenPage();
    }
    void PlaceGraphic(const TReportGraphic& g, double y, double x) override {
        FTarget.PlaceGraphic(g, y, x);
    }
    void PlaceBandGraphic(const TReportGraphic& g, double t, double l, double w) override {
        FTarget.PlaceBandGraphic(g, t, l, w);
    }
    void PlaceText(double x, double y, const TFontSpec& font, TColor background,
                   TTextAlignment alignment, const std::string& text) override {
        Pages.back()[y].push_back(text);
        FTarget.PlaceText(x, y, font, background, alignment, text);
    }

private:
    TReportExportFilter& FTarget;
};

// Runs a program and returns its standard output; fails the test when it does not end
// well within a minute.
std::string RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(90'000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return "";
    }
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

std::string Replace(std::string s, const std::string& find, const std::string& by) {
    for (size_t at = s.find(find); at != std::string::npos; at = s.find(find, at + by.size()))
        s.replace(at, find.size(), by);
    return s;
}

class HtmlRtfReaderTest : public ::testing::Test {
protected:
    TTempDir Dir;
    TSampleReportShape Shape{120};
};

// Where a reader shows a text of one line, in its own units (pixels, points).
struct TTextBox {
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
    int Lines = 0;
};

// The sample report's first page head as a reader shows it: a right-aligned text ends
// where the other one above it ends, inside the page; a centred title stands over the
// report's middle; no text breaks onto a second line. A reader may draw a text a little
// wider than it measured (it sets 10 points 13 1/3 pixels high, not 13), which moves its
// edges by a pixel or two.
const char* const HeadTexts[] = {"Page 1", "Printed 12/12/2026",
                                 "Vitalstep Member Attendance Report", "Mbr #", "Visit Date"};

void ExpectHeadAsPreviewed(const std::map<std::string, TTextBox>& boxes, double pageWidth,
                           double tolerance) {
    for (const char* text : HeadTexts) {
        const auto found = boxes.find(text);
        ASSERT_NE(found, boxes.end()) << text;
        EXPECT_EQ(found->second.Lines, 1) << text;
    }
    const TTextBox& page = boxes.at("Page 1");
    const TTextBox& printed = boxes.at("Printed 12/12/2026");
    EXPECT_LT(printed.Right, pageWidth);
    EXPECT_NEAR(printed.Right, page.Right, tolerance);
    // The report's margins are equal, so its middle is the page's.
    const TTextBox& title = boxes.at("Vitalstep Member Attendance Report");
    EXPECT_NEAR((title.Left + title.Right) / 2, pageWidth / 2, tolerance);
}

// ---- Web pages in Chromium

class ChromiumTest : public HtmlRtfReaderTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Chromium = QStandardPaths::findExecutable("chromium");
        if (Chromium.isEmpty())
            GTEST_SKIP() << "chromium is not installed";
    }
    std::string Browse(const fs::path& page, const QStringList& what) {
        const TTempDir profile;
        QStringList arguments = {"--headless",
                                 "--no-sandbox",
                                 "--disable-gpu",
                                 "--disable-quic",
                                 "--no-first-run",
                                 "--disable-background-networking",
                                 "--disable-component-update",
                                 "--disable-sync",
                                 "--user-data-dir=" + QString::fromStdString(profile.Path())};
        arguments << what << QString::fromStdString("file://" + page.string());
        return RunProgram(Chromium, arguments);
    }
    // Every text of a page as Chromium lays it out, from a copy of the page with a script
    // at its end that writes each text's box and its number of lines into the page.
    std::map<std::string, TTextBox> TextBoxes(const fs::path& page) {
        std::string html = ReadFileBytes(page);
        const size_t end = html.rfind("</BODY>");
        if (end == std::string::npos) {
            ADD_FAILURE() << page << " has no end";
            return {};
        }
        html.insert(end, R"(<SCRIPT>
const rows = [];
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node; (node = walker.nextNode());) {
  if (!node.textContent.trim()) continue;
  const range = document.createRange();
  range.selectNodeContents(node);
  const box = range.getBoundingClientRect();
  rows.push([node.textContent, box.left, box.right, box.top, box.bottom,
             range.getClientRects().length].join('\t'));
}
const boxes = document.createElement('pre');
boxes.id = 'boxes';
boxes.textContent = rows.join('\n');
document.body.appendChild(boxes);
</SCRIPT>)");
        const fs::path probe = page.parent_path() / "probe.htm";
        WriteFileBytes(probe, html);
        const std::string dom = Browse(probe, {"--dump-dom"});
        const std::string start = "<pre id=\"boxes\">";
        const size_t from = dom.find(start);
        if (from == std::string::npos) {
            ADD_FAILURE() << dom;
            return {};
        }
        std::istringstream rows(
            Replace(dom.substr(from + start.size(), dom.find("</pre>", from) - from - start.size()),
                    "&amp;", "&"));
        std::map<std::string, TTextBox> boxes;
        for (std::string row; std::getline(rows, row);) {
            std::istringstream fields(row);
            std::string text;
            TTextBox box;
            std::getline(fields, text, '\t');
            fields >> box.Left >> box.Right >> box.Top >> box.Bottom >> box.Lines;
            boxes.emplace(text, box);
        }
        return boxes;
    }
    QString Chromium;
};

TEST_P(ChromiumTest, EveryPageShowsItsTextsAndLinksToItsNeighbours) {
    const bool css2 = GetParam();
    const fs::path chosen = Dir / "week.htm";
    std::unique_ptr<TReportExportFilter> filter;
    if (css2)
        filter = std::make_unique<TCSS2Filter>(chosen.string());
    else
        filter = std::make_unique<THTMLFilter>(chosen.string());
    TRecordingFilter recorder(*filter);
    const int pages = ExportSampleReport(recorder, Shape);
    ASSERT_GE(pages, 3);

    for (int n = 1; n <= pages; ++n) {
        const fs::path page = Dir / dynamic_cast<TWebPageFilter&>(*filter).PageLinkName(n);
        const std::string dom = Replace(Browse(page, {"--dump-dom"}), "&amp;", "&");
        ASSERT_NE(dom.find("</body>"), std::string::npos) << page;
        // Every text in the order it was printed, the names' accents intact.
        size_t at = 0;
        for (const auto& [top, texts] : recorder.Pages[n - 1])
            for (const std::string& text : texts) {
                const size_t found = dom.find(">" + text + "<", at);
                EXPECT_NE(found, std::string::npos) << "page " << n << ": " << text;
                at = found == std::string::npos ? at : found;
            }
        // The navigation links, each to a page that was written; the last page has none
        // onward.
        auto link = [&](int to, const char* caption) {
            return "<a href=\"RPT000" + std::to_string(to) + ".HTM\">" + caption + "</a>";
        };
        EXPECT_EQ(dom.find(link(n + 1, "&gt;&gt;")) != std::string::npos, n < pages) << dom;
        EXPECT_EQ(dom.find("&gt;&gt;") != std::string::npos, n < pages) << dom;
        if (n > 1) {
            EXPECT_NE(dom.find(link(n - 1, "&lt;&lt;")), std::string::npos) << dom;
        }
        if (n < pages) {
            EXPECT_TRUE(fs::exists(Dir / ("RPT000" + std::to_string(n + 1) + ".HTM")));
        }
    }

    // The first page drawn: the report's text is dark on white, down to the last line.
    const fs::path shot = Dir / "page1.png";
    Browse(Dir / "RPT0001.HTM",
           {"--screenshot=" + QString::fromStdString(shot.string()), "--window-size=1000,1200"});
    const QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    int darkRows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 700; ++x)
            if (qGray(image.pixel(x, y)) < 96) {
                ++darkRows;
                break;
            }
    EXPECT_GT(darkRows, 400); // about 60 lines of text, several pixels high each
}

TEST_P(ChromiumTest, PageHeadStandsAsPreviewedWithEveryTextOnOneLine) {
    const bool css2 = GetParam();
    const fs::path chosen = Dir / "week.htm";
    std::unique_ptr<TExportFilter> filter;
    if (css2)
        filter = std::make_unique<TCSS2Filter>(chosen.string());
    else
        filter = std::make_unique<THTMLFilter>(chosen.string());
    ExportSampleReport(*filter, TSampleReportShape{20});
    // Chromium draws 10 points 13 1/3 pixels high where the texts were measured 13 high:
    // a block too narrow for its text starts the text at its left edge, so the end of a
    // long right-aligned text like "Printed 12/12/2026" lies up to 3 pixels further right.
    ExpectHeadAsPreviewed(TextBoxes(Dir / "RPT0001.HTM"), ToPixels(filter->GetPaperWidth()), 3);
}

TEST_P(ChromiumTest, NamesHoldingMarkupCharactersShowAsWritten) {
    const bool css2 = GetParam();
    const fs::path chosen = Dir / "names.htm";
    std::unique_ptr<TExportFilter> filter;
    if (css2)
        filter = std::make_unique<TCSS2Filter>(chosen.string());
    else
        filter = std::make_unique<THTMLFilter>(chosen.string());
    const TFontSpec arial{"Arial", 10};
    ExportPages(*filter, {{{Px(10), Px(10), "Smith <Jr>", &arial},
                           {Px(200), Px(10), "A&B", &arial},
                           {Px(10), Px(40), "<b>bold?</b> & more", &arial}}});
    // The page as Chromium read it, serialised again: each name is one text, no element
    // was made of it.
    const std::string dom = Browse(Dir / "RPT0001.HTM", {"--dump-dom"});
    ASSERT_NE(dom.find("</body>"), std::string::npos) << dom;
    EXPECT_NE(dom.find(">Smith &lt;Jr&gt;<"), std::string::npos) << dom;
    EXPECT_NE(dom.find(">A&amp;B<"), std::string::npos) << dom;
    EXPECT_NE(dom.find(">&lt;b&gt;bold?&lt;/b&gt; &amp; more<"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<jr>"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<b>bold"), std::string::npos) << dom;
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ChromiumTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CSS2" : "HTML"; });

// ---- The rich-text document in LibreOffice

class LibreOfficeTest : public HtmlRtfReaderTest {
protected:
    void SetUp() override {
        Office = QStandardPaths::findExecutable("libreoffice");
        if (Office.isEmpty())
            Office = QStandardPaths::findExecutable("soffice");
        if (Office.isEmpty())
            GTEST_SKIP() << "LibreOffice is not installed";
    }
    // Converts the document and returns the converted file's path.
    fs::path Convert(const fs::path& document, const QString& format, const std::string& ext) {
        const TTempDir profile;
        RunProgram(Office,
                   {"-env:UserInstallation=file://" + QString::fromStdString(profile.Path()),
                    "--headless", "--convert-to", format, "--outdir",
                    QString::fromStdString(Dir.Path()), QString::fromStdString(document.string())});
        return fs::path(document).replace_extension(ext);
    }
    QString Office;
};

TEST_F(LibreOfficeTest, EveryRowIsALineOfTabbedTextsOnItsOwnPage) {
    const fs::path document = Dir / "week.rtf";
    TRTFFilter filter(document.string());
    TRecordingFilter recorder(filter);
    const int pages = ExportSampleReport(recorder, Shape);

    // The text export shows a run of blanks as blanks and six-per-em spaces.
    auto blanks = [](std::string s) { return Replace(Replace(s, "\xE2\x80\x86", ""), "  ", " "); };
    const std::string text = blanks(ReadFileBytes(Convert(document, "txt:Text", ".txt")));
    size_t at = 0;
    int rows = 0;
    for (const auto& page : recorder.Pages)
        for (const auto& [top, texts] : page) {
            // All texts lie right of the margin, so each follows a tab.
            std::string line;
            for (const std::string& t : texts)
                line += "\t" + t;
            const size_t found = text.find("\n" + blanks(line) + "\n", at);
            EXPECT_NE(found, std::string::npos) << line;
            at = found == std::string::npos ? at : found + 1;
            ++rows;
        }
    EXPECT_GT(rows, Shape.Visits);

    const std::string pdfInfo = QStandardPaths::findExecutable("pdfinfo").toStdString();
    if (pdfInfo.empty())
        return;
    const fs::path pdf = Convert(document, "pdf", ".pdf");
    const std::string info =
        RunProgram(QString::fromStdString(pdfInfo), {QString::fromStdString(pdf.string())});
    const size_t count = info.find("Pages:");
    ASSERT_NE(count, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(count + 6)), pages) << info;
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
}

TEST_F(LibreOfficeTest, PageHeadStandsAsPreviewedWithEveryTextOnOneLine) {
    const QString pdfToText = QStandardPaths::findExecutable("pdftotext");
    if (pdfToText.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const fs::path document = Dir / "head.rtf";
    TRTFFilter filter(document.string());
    ExportSampleReport(filter, TSampleReportShape{20});
    const fs::path pdf = Convert(document, "pdf", ".pdf");
    // The first page's words with their boxes, in reading order.
    struct TWord {
        std::string Text;
        TTextBox Box;
    };
    std::vector<TWord> words;
    const std::string xml = RunProgram(
        pdfToText, {"-bbox", "-f", "1", "-l", "1", QString::fromStdString(pdf.string()), "-"});
    static const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator at(xml.begin(), xml.end(), word), end; at != end; ++at) {
        const std::smatch& m = *at;
        words.push_back(
            {m[5], {std::stod(m[1]), std::stod(m[3]), std::stod(m[2]), std::stod(m[4]), 1}});
    }
    // Each head text is a run of words; its lines are the different heights they stand at.
    std::map<std::string, TTextBox> boxes;
    for (const char* text : HeadTexts) {
        std::vector<std::string> tokens;
        std::istringstream split(text);
        for (std::string token; split >> token;)
            tokens.push_back(token);
        for (size_t first = 0; first + tokens.size() <= words.size(); ++first) {
            if (!std::equal(tokens.begin(), tokens.end(), words.begin() + first,
                            [](const std::string& t, const TWord& w) { return t == w.Text; }))
                continue;
            TTextBox box = words[first].Box;
            std::set<long> tops;
            for (size_t i = first; i < first + tokens.size(); ++i) {
                const TTextBox& b = words[i].Box;
                box.Left = std::min(box.Left, b.Left);
                box.Right = std::max(box.Right, b.Right);
                tops.insert(std::lround(b.Top));
            }
            box.Lines = static_cast<int>(tops.size());
            boxes.emplace(text, box);
            break;
        }
    }
    ExpectHeadAsPreviewed(boxes, 612, 1.5); // US Letter, in points
}

TEST_F(LibreOfficeTest, TextBeginningWithADigitAtTheMarginSurvives) {
    const fs::path document = Dir / "digits.rtf";
    const TFontSpec times{"Times New Roman", 12};
    const std::int32_t margin = Tw(141);
    TRTFFilter filter(document.string());
    ExportPages(filter, {{{margin, margin, "12345", &times},
                          {margin, margin + Tw(400), " 67890", &times}}});
    const std::string text = ReadFileBytes(Convert(document, "txt:Text", ".txt"));
    EXPECT_NE(text.find("12345\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n 67890\n"), std::string::npos) << text;
}

} // namespace
