#pragma once
#include "reportengine/ReportExportFilter.h"

#include <stdexcept>
#include <string>
#include <vector>

// Records every call the engine makes, one line each, and checks that the fonts it was
// given are still intact when their page is closed. ThrowAtCall makes the call with that
// number (1 for the first) throw.
class TRecordingFilter : public TReportExportFilter {
public:
    struct TPlacedText {
        double X;
        double Y;
        const TFontSpec* Font;
        TFontSpec FontCopy;
        TColor Background;
        TTextAlignment Alignment;
        std::string Text;
        TReportTextInfo Info; // as described just before the text was placed
    };

    explicit TRecordingFilter(const std::string& fileName)
        : TReportExportFilter(fileName), ThrowAtCall(ThrowAtCallOfNext()) {
        LastCalls().clear();
    }
    std::string Description() const override { return "Recording File"; }
    std::string DefaultExtension() const override { return "REC"; }

    void BeginExport(int paperWidth, int paperHeight, const TFontSpec& font) override {
        Call("BeginExport " + std::to_string(paperWidth) + " " + std::to_string(paperHeight) + " " +
             font.Name);
        FActive = true;
    }
    void ClosePage() override {
        Call("ClosePage");
        for (const TPlacedText& text : PageTexts)
            if (!(*text.Font == text.FontCopy))
                FontsChanged = true;
        PageTexts.clear();
    }
    void EndExport() override {
        Call("EndExport");
        FActive = false;
    }
    void OpenPage() override { Call("OpenPage"); }
    void PlaceGraphic(const TReportGraphic&, double, double) override { Call("PlaceGraphic"); }
    void PlaceBandGraphic(const TReportGraphic&, double, double, double) override {
        Call("PlaceBandGraphic");
    }
    void DescribeText(const TReportTextInfo& info) override { FNextInfo = info; }
    void PlaceText(double x, double y, const TFontSpec& font, TColor background,
                   TTextAlignment alignment, const std::string& text) override {
        Call("PlaceText");
        const TPlacedText placed{x, y, &font, font, background, alignment, text, FNextInfo};
        FNextInfo = {};
        PageTexts.push_back(placed);
        Texts.push_back(placed);
    }

    // The names of the calls, in order.
    std::vector<std::string> Calls;
    std::vector<TPlacedText> Texts;
    std::vector<TPlacedText> PageTexts;
    bool FontsChanged = false;
    int ThrowAtCall;

    // For filters the engine constructs itself: what the next one throws at, and what the
    // last one recorded and was named.
    static int& ThrowAtCallOfNext() {
        static int call = 0;
        return call;
    }
    static std::vector<std::string>& LastCalls() {
        static std::vector<std::string> calls;
        return calls;
    }
    static std::string& LastFileName() {
        static std::string name;
        return name;
    }

private:
    void Call(const std::string& name) {
        Calls.push_back(name);
        LastCalls() = Calls;
        LastFileName() = FileName();
        if (static_cast<int>(Calls.size()) == ThrowAtCall)
            throw std::runtime_error("File Error: " + FileName());
    }

    TReportTextInfo FNextInfo;
};
