#pragma once
// The engine's own file format: the rendered pages of a report, exactly as the preview
// shows them, so that a saved report opens again unchanged without its data.
//
// Layout, version 1. Integers are little-endian; f64 is an IEEE 754 double, little-
// endian, stored bit for bit; a string is a u32 byte count followed by UTF-8 bytes.
//
//   magic        8 bytes  "VSREPORT"
//   version      u32      1
//   title        string
//   paper        i32 width, i32 height (whole engine units, orientation applied)
//   base font    font
//   records, each a tag byte followed by its body:
//     'F' font   defines the next font number (0, 1, 2, ...): a font
//     'P' page   i32 number;
//                u32 graphic count, each: f64 left, f64 top, f64 width, f64 height,
//                    u32 colour;
//                u32 text count, each: f64 x, f64 y, u32 font number, u32 background,
//                    u8 alignment (0 left, 1 right, 2 centre), f64 box width, string text
//     'E' end    the last record; nothing may follow
//   font         string name, i32 size in points, u8 style (1 bold, 2 italic,
//                4 underline, 8 strike-out), u32 colour
//
// Engine units are tenths of a millimetre from the sheet's top-left corner. A reader
// refuses a later version rather than guess at it.
#include "ReportPageSink.h"
#include "platform/ReplacingFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr std::uint32_t NativeReportVersion = 1;
// The Save and Open dialogs' entry for the format.
extern const char* const NativeReportDialogText;
extern const char* const NativeReportExtension;

// Writes the pages it is given to a temporary file beside the target and puts it in the
// target's place at EndDocument, so a failed save never leaves half a report under the
// chosen name (nor destroys the file it would have replaced).
class TNativeReportWriter final : public TReportPageSink {
public:
    explicit TNativeReportWriter(std::string fileName);
    TNativeReportWriter(const TNativeReportWriter&) = delete;
    TNativeReportWriter& operator=(const TNativeReportWriter&) = delete;

    void BeginDocument(const TReportDocumentInfo& info) override;
    void AddPage(const TReportPage& page) override;
    void EndDocument() override;

private:
    std::uint32_t FontNumber(const TFontSpec* font);
    void Flush();

    std::string FFileName;
    std::unique_ptr<TReplacingFile> FFile;
    std::string FBuffer;
    std::vector<TFontSpec> FFonts;
    const TFontSpec* FLastFont = nullptr;
    std::uint32_t FLastNumber = 0;
};

// Reads a report file page by page into a sink; every Produce reads the file again.
// A file that is not a report, is damaged or comes from a later version raises
// EReportError with a message for the user.
class TNativeReportReader final : public TReportPageSource {
public:
    explicit TNativeReportReader(std::string fileName) : FFileName(std::move(fileName)) {}
    void Produce(TReportPageSink& sink, TReportProgress* progress = nullptr) override;

private:
    std::string FFileName;
};

void SaveNativeReport(TReportPageSource& source, const std::string& fileName,
                      TReportProgress* progress = nullptr);
