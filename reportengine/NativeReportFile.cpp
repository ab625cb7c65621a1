/*
 * Saves rendered report pages in the engine's binary format and reads them back.
 * TNativeReportWriter appends every record to FBuffer and hands the buffer to a TReplacingFile
 * once it passes 64 KiB and again at the end, then commits it. A font becomes an 'F' record the
 * first time any page uses it, and texts name it by number after that. TNativeReportReader walks
 * the same records with TReader, whose reads either get all their bytes or raise EReportError, and
 * passes each page to a sink. SaveNativeReport lets a page source drive a writer.
 */
#include "NativeReportFile.h"

#include "ReportError.h"

#include <QFile>
#include <bit>
#include <cstring>
#include <deque>

const char* const NativeReportDialogText = "Vitalstep Report (*.VSR)";
const char* const NativeReportExtension = "VSR";

namespace {

constexpr char Magic[8] = {'V', 'S', 'R', 'E', 'P', 'O', 'R', 'T'};
constexpr char FontTag = 'F';
constexpr char PageTag = 'P';
constexpr char EndTag = 'E';
// Smallest stored sizes, to refuse counts a damaged file could not hold.
constexpr qint64 GraphicBytes = 4 * 8 + 4;
// The fields are x, y, font number, background, alignment, box width and the length of an empty
// text, which make 37 bytes per text.
constexpr qint64 TextBytes = 8 + 8 + 4 + 4 + 1 + 8 + 4;

enum : unsigned char { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

// The least significant byte comes first, so 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

void PutF64(std::string& out, double v) {
    // The double's bits go out unchanged, so the reader gets the very same value back.
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int shift = 0; shift < 64; shift += 8)
        out += static_cast<char>((bits >> shift) & 0xFF);
}

void PutString(std::string& out, const std::string& s) {
    // The count is in bytes, not characters, so a UTF-8 text of 3 characters and 5 bytes stores 5.
    PutU32(out, static_cast<std::uint32_t>(s.size()));
    out += s;
}

void PutFont(std::string& out, const TFontSpec& font) {
    PutString(out, font.Name);
    PutU32(out, static_cast<std::uint32_t>(font.Size));
    // The style flags share one byte; bold and underline together give 1 | 4 = 5.
    out += static_cast<char>((font.Bold ? StyleBold : 0) | (font.Italic ? StyleItalic : 0) |
                             (font.Underline ? StyleUnderline : 0) |
                             (font.StrikeOut ? StyleStrikeOut : 0));
    PutU32(out, font.Color);
}

std::string Quoted(const std::string& fileName) {
    return "\"" + fileName + "\"";
}

class TReader {
public:
    explicit TReader(const std::string& fileName) : FFileName(fileName) {
        FFile.setFileName(QString::fromStdString(fileName));
        if (!FFile.open(QIODevice::ReadOnly))
            throw EReportError("Cannot open the file " + Quoted(fileName) + ": " +
                               FFile.errorString().toStdString() + ".");
    }

    [[noreturn]] void Damaged() const {
        throw EReportError("The report file " + Quoted(FFileName) + " is damaged.");
    }

    void Get(void* data, qint64 size) {
        // A short read means a truncated record, so every reader method either fills its whole
        // value or throws.
        if (FFile.read(static_cast<char*>(data), size) != size)
            Damaged();
    }
    unsigned char U8() {
        unsigned char v;
        Get(&v, 1);
        return v;
    }
    std::uint32_t U32() {
        unsigned char b[4];
        Get(b, 4);
        // The top byte is widened to unsigned before its shift, so a byte of 0x80 or more lands in
        // bit 31 of an unsigned value.
        return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    double F64() {
        unsigned char b[8];
        Get(b, 8);
        std::uint64_t bits = 0;
        // Going from b[7] down puts the first stored byte lowest, which undoes PutF64's order.
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | b[i];
        return std::bit_cast<double>(bits);
    }
    // A count of records of at least recordBytes each, checked against what is left.
    std::uint32_t Count(qint64 recordBytes) {
        const std::uint32_t n = U32();
        // n is at most 2^32 - 1 and record sizes are small, so the product fits in qint64. A count
        // of 1000 graphics needs 36000 bytes; with 500 bytes left, the file is refused before any
        // resize allocates for it.
        if (static_cast<qint64>(n) * recordBytes > Remaining())
            Damaged();
        return n;
    }
    std::string String() {
        // Each byte counts as a record of one, so a length that runs past the file's end is
        // refused before the string is allocated.
        std::string s(Count(1), '\0');
        Get(s.data(), static_cast<qint64>(s.size()));
        return s;
    }
    TFontSpec Font() {
        TFontSpec font;
        font.Name = String();
        font.Size = I32();
        const unsigned char style = U8();
        font.Bold = style & StyleBold;
        font.Italic = style & StyleItalic;
        font.Underline = style & StyleUnderline;
        font.StrikeOut = style & StyleStrikeOut;
        font.Color = U32();
        return font;
    }
    qint64 Remaining() const { return FFile.size() - FFile.pos(); }
    bool AtEnd() const { return Remaining() == 0; }

private:
    std::string FFileName;
    QFile FFile;
};

} // namespace

namespace {
// Runs a step of writing the file, its failure raised as the engine's error.
template <typename TStep> void WriteStep(TStep step) {
    try {
        // Only EFileError becomes EReportError, keeping its message; other exceptions pass through
        // unchanged.
        step();
    } catch (const EFileError& error) {
        throw EReportError(error.what());
    }
}
} // namespace

TNativeReportWriter::TNativeReportWriter(std::string fileName) : FFileName(std::move(fileName)) {}

void TNativeReportWriter::BeginDocument(const TReportDocumentInfo& info) {
    // The file is created first, so an error there is raised before any page is taken.
    WriteStep([this] { FFile = std::make_unique<TReplacingFile>(FFileName); });
    // assign drops whatever an earlier document left in the buffer.
    FBuffer.assign(Magic, sizeof Magic);
    PutU32(FBuffer, NativeReportVersion);
    PutString(FBuffer, info.Title);
    PutU32(FBuffer, static_cast<std::uint32_t>(info.PaperWidth));
    PutU32(FBuffer, static_cast<std::uint32_t>(info.PaperHeight));
    PutFont(FBuffer, info.Font);
}

std::uint32_t TNativeReportWriter::FontNumber(const TFontSpec* font) {
    // Texts in a row often share one font object, so a pointer equal to the last one skips the
    // search.
    if (font == FLastFont)
        return FLastNumber;
    std::uint32_t number = 0;
    // Fonts are compared by value, so equal fonts at different addresses share one number.
    while (number < FFonts.size() && !(FFonts[number] == *font))
        ++number;
    // A font not yet written gets the next number, which is its index in FFonts, and its 'F'
    // record goes into the buffer at once.
    if (number == FFonts.size()) {
        FFonts.push_back(*font);
        FBuffer += FontTag;
        PutFont(FBuffer, *font);
    }
    FLastFont = font;
    FLastNumber = number;
    return number;
}

void TNativeReportWriter::AddPage(const TReportPage& page) {
    // Fonts first: a page may only name fonts defined before it.
    std::vector<std::uint32_t> fonts;
    fonts.reserve(page.Texts.size());
    // FontNumber may append 'F' records to FBuffer; doing this before the 'P' tag keeps those
    // records out of the page's body.
    for (const TReportText& text : page.Texts)
        fonts.push_back(FontNumber(text.Font));
    FBuffer += PageTag;
    PutU32(FBuffer, static_cast<std::uint32_t>(page.Number));
    PutU32(FBuffer, static_cast<std::uint32_t>(page.Graphics.size()));
    for (const TReportGraphic& graphic : page.Graphics) {
        PutF64(FBuffer, graphic.Left);
        PutF64(FBuffer, graphic.Top);
        PutF64(FBuffer, graphic.Width);
        PutF64(FBuffer, graphic.Height);
        PutU32(FBuffer, graphic.Color);
    }
    PutU32(FBuffer, static_cast<std::uint32_t>(page.Texts.size()));
    for (size_t i = 0; i < page.Texts.size(); ++i) {
        const TReportText& text = page.Texts[i];
        PutF64(FBuffer, text.X);
        PutF64(FBuffer, text.Y);
        PutU32(FBuffer, fonts[i]);
        PutU32(FBuffer, text.Background);
        // The alignment is stored as its enum value in one byte; the reader refuses values above
        // Center.
        FBuffer += static_cast<char>(text.Alignment);
        PutF64(FBuffer, text.BoxWidth);
        PutString(FBuffer, text.Text);
    }
    // The buffer is handed over once it reaches 65536 bytes, and one large page can take it well
    // past that.
    if (FBuffer.size() >= 1 << 16)
        Flush();
}

void TNativeReportWriter::Flush() {
    WriteStep([this] { FFile->Write(FBuffer); });
    // The buffer is cleared only after the write returns; a failed write throws first and leaves
    // it as it was.
    FBuffer.clear();
}

void TNativeReportWriter::EndDocument() {
    // The end record is buffered and flushed before Commit, so the file put in place ends with it.
    FBuffer += EndTag;
    Flush();
    WriteStep([this] { FFile->Commit(); });
}

void TNativeReportReader::Produce(TReportPageSink& sink, TReportProgress* progress) {
    TReader in(FFileName);
    char magic[sizeof Magic] = {};
    // The size is checked before Get, so a file shorter than the magic is reported as not a saved
    // report instead of as damaged; the comma operator reads the magic and then compares it.
    if (in.Remaining() < static_cast<qint64>(sizeof magic) ||
        (in.Get(magic, sizeof magic), std::memcmp(magic, Magic, sizeof Magic) != 0))
        throw EReportError("The file " + Quoted(FFileName) + " is not a saved report.");
    // Any version up to NativeReportVersion is read as this layout; only a higher one is refused.
    if (in.U32() > NativeReportVersion)
        throw EReportError("The report file " + Quoted(FFileName) +
                           " was saved by a later version of the program.");
    TReportDocumentInfo info;
    info.Title = in.String();
    info.PaperWidth = in.I32();
    info.PaperHeight = in.I32();
    info.Font = in.Font();
    sink.BeginDocument(info);

    // A deque keeps its elements in place as fonts are added, so text.Font pointers taken for
    // earlier pages stay valid; a vector could move them when it grows.
    std::deque<TFontSpec> fonts; // pages point into it until the end
    // One page object is reused for every page record, and Clear empties what the previous page
    // held.
    TReportPage page;
    int pages = 0;
    for (;;) {
        // Running out of bytes before the 'E' record raises the damaged-file error inside U8.
        const unsigned char tag = in.U8();
        if (tag == EndTag)
            break;
        if (tag == FontTag) {
            fonts.push_back(in.Font());
            continue;
        }
        if (tag != PageTag)
            in.Damaged();
        page.Clear();
        page.Number = in.I32();
        page.Graphics.resize(in.Count(GraphicBytes));
        for (TReportGraphic& graphic : page.Graphics) {
            graphic.Left = in.F64();
            graphic.Top = in.F64();
            graphic.Width = in.F64();
            graphic.Height = in.F64();
            graphic.Color = in.U32();
        }
        page.Texts.resize(in.Count(TextBytes));
        for (TReportText& text : page.Texts) {
            text.X = in.F64();
            text.Y = in.F64();
            const std::uint32_t font = in.U32();
            // A page may only name a font whose 'F' record came before it.
            if (font >= fonts.size())
                in.Damaged();
            text.Font = &fonts[font];
            text.Background = in.U32();
            const unsigned char alignment = in.U8();
            // Values above Center's are refused rather than cast into an alignment the enum does
            // not have.
            if (alignment > static_cast<unsigned char>(TTextAlignment::Center))
                in.Damaged();
            text.Alignment = static_cast<TTextAlignment>(alignment);
            text.BoxWidth = in.F64();
            text.Text = in.String();
        }
        sink.AddPage(page);
        ++pages;
        // The page count is not known before the end record, so the total is passed as 0.
        if (progress)
            progress->Progress(pages, pages, 0);
    }
    // Any bytes after the 'E' record mark the file as damaged.
    if (!in.AtEnd())
        in.Damaged();
    sink.EndDocument();
}

void SaveNativeReport(TReportPageSource& source, const std::string& fileName,
                      TReportProgress* progress) {
    TNativeReportWriter writer(fileName);
    // The source drives the writer through BeginDocument, AddPage and EndDocument, and the file
    // takes the target's place only when EndDocument commits it.
    source.Produce(writer, progress);
}
