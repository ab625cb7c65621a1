#include "PrivateProfile.h"

#include "PathLookup.h"
#include "ReplacingFile.h"
#include "TextNoCase.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Blanks = " \t";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// One line of the file: its text runs from Begin to End (without "\r\n" or "\n"), and
// the next line starts at Next.
struct TLine {
    size_t Begin;
    size_t End;
    size_t Next;
};

// The parsed file. Lines keep their byte positions, so a write can change one line and
// copy every other byte as it was.
class TProfileText {
public:
    explicit TProfileText(std::string bytes) : FBytes(std::move(bytes)) {
        for (size_t at = 0; at < FBytes.size();) {
            const size_t feed = FBytes.find('\n', at);
            const size_t next = feed == std::string::npos ? FBytes.size() : feed + 1;
            size_t end = feed == std::string::npos ? FBytes.size() : feed;
            if (end > at && FBytes[end - 1] == '\r')
                --end;
            FLines.push_back({at, end, next});
            at = next;
        }
    }

    const std::string& Bytes() const { return FBytes; }
    const std::vector<TLine>& Lines() const { return FLines; }
    std::string_view Text(size_t line) const {
        return std::string_view(FBytes).substr(FLines[line].Begin,
                                               FLines[line].End - FLines[line].Begin);
    }

    // The name of the section that the line starts, if it starts one.
    std::optional<std::string_view> SectionName(size_t line) const {
        const std::string_view text = Trim(Text(line));
        if (text.empty() || text.front() != '[')
            return std::nullopt;
        const size_t close = text.find(']');
        return Trim(text.substr(1, close == std::string_view::npos ? text.npos : close - 1));
    }

    // The key and the trimmed raw value of a setting line; false for blank lines,
    // comments and lines without a key name.
    bool Setting(size_t line, std::string_view& key, std::string_view& value) const {
        const std::string_view text = Trim(Text(line));
        if (text.empty() || text.front() == ';')
            return false;
        const size_t equals = text.find('=');
        key = Trim(text.substr(0, equals));
        value =
            equals == std::string_view::npos ? std::string_view{} : Trim(text.substr(equals + 1));
        return !key.empty();
    }

    // The lines of the first section named section: [first, last) after its header.
    struct TSpan {
        size_t Header;
        size_t First;
        size_t Last;
    };
    std::optional<TSpan> FindSection(const std::string& section) const {
        for (size_t line = 0; line < FLines.size(); ++line) {
            const auto name = SectionName(line);
            if (!name || !SameTextNoCase(*name, section))
                continue;
            size_t last = line + 1;
            while (last < FLines.size() && !SectionName(last))
                ++last;
            return TSpan{line, line + 1, last};
        }
        return std::nullopt;
    }

    std::optional<size_t> FindKey(const TSpan& span, const std::string& key) const {
        std::string_view name, value;
        for (size_t line = span.First; line < span.Last; ++line)
            if (Setting(line, name, value) && SameTextNoCase(name, key))
                return line;
        return std::nullopt;
    }

    // The line ending the file already uses, so that an added line matches its
    // neighbours; "\n" for a file without any.
    std::string_view LineEnd() const {
        for (const TLine& line : FLines)
            if (line.Next > line.End && FBytes[line.Next - 1] == '\n')
                return std::string_view(FBytes).substr(line.End, line.Next - line.End);
        return "\n";
    }

private:
    std::string FBytes;
    std::vector<TLine> FLines;
};

// The bytes of a regular file; nullopt when it is something else or cannot be read.
std::optional<std::string> ReadAll(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad())
            return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TProfileText Load(const fs::path& file) {
    return TProfileText(ReadAll(FindPathNoCase(file)).value_or(std::string{}));
}

// Quotes dropped, then cut to the value limit without splitting a UTF-8 sequence.
std::string ValueOf(std::string_view raw) {
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
        raw = raw.substr(1, raw.size() - 2);
    if (raw.size() > ProfileValueLimit) {
        size_t cut = ProfileValueLimit;
        while (cut > 0 && (static_cast<unsigned char>(raw[cut]) & 0xC0) == 0x80)
            --cut;
        raw = raw.substr(0, cut);
    }
    return std::string(raw);
}

// Calls visit(key, raw value) for each setting of the section that fits in the key list.
template <class TVisit>
void ForListedKeys(const fs::path& file, const std::string& section, TVisit visit) {
    const TProfileText text = Load(file);
    const auto span = text.FindSection(section);
    if (!span)
        return;
    // One byte ends the whole list.
    size_t room = ProfileKeyListLimit - 1;
    std::string_view key, value;
    for (size_t line = span->First; line < span->Last; ++line) {
        if (!text.Setting(line, key, value))
            continue;
        if (key.size() + 1 > room)
            return;
        room -= key.size() + 1;
        visit(key, value);
    }
}

void CheckWritable(const std::string& section, const std::string& key, const std::string& value) {
    const auto breaksLine = [](const std::string& text) {
        return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    };
    if (Trim(section).empty() || Trim(key).empty())
        throw std::invalid_argument("A setting needs a section and a key name.");
    // A key line starting with "[" would read as a section header, one starting with ";"
    // as a comment.
    const char keyStart = Trim(key).front();
    if (breaksLine(section) || breaksLine(key) || breaksLine(value) ||
        key.find('=') != std::string::npos || section.find(']') != std::string::npos ||
        keyStart == '[' || keyStart == ';')
        throw std::invalid_argument("The setting " + section + "/" + key +
                                    " holds characters that a settings file cannot keep.");
}

// What must follow text for a new line to start after it: nothing after a line feed,
// the line feed that completes a closing carriage return, else the file's line ending.
std::string_view LineCompletion(std::string_view text, std::string_view lineEnd) {
    if (text.empty() || text.back() == '\n')
        return {};
    return text.back() == '\r' ? "\n" : lineEnd;
}

std::string WithSetting(const TProfileText& text, const std::string& section,
                        const std::string& key, const std::string& value) {
    const std::string& bytes = text.Bytes();
    const std::string lineEnd(text.LineEnd());
    const std::string setting = key + "=" + value;
    const auto span = text.FindSection(section);
    if (!span) {
        std::string result = bytes;
        result += LineCompletion(result, lineEnd);
        return result + "[" + section + "]" + lineEnd + setting + lineEnd;
    }
    if (const auto line = text.FindKey(*span, key)) {
        const TLine& at = text.Lines()[*line];
        return bytes.substr(0, at.Begin) + setting + bytes.substr(at.End);
    }
    // After the section's last line that is neither blank nor a comment, so that blank
    // lines and a comment heading the next section stay where they are.
    size_t after = span->Header;
    for (size_t line = span->First; line < span->Last; ++line) {
        const std::string_view trimmed = Trim(text.Text(line));
        if (!trimmed.empty() && trimmed.front() != ';')
            after = line;
    }
    const TLine& at = text.Lines()[after];
    const std::string head = bytes.substr(0, at.Next);
    return head + std::string(LineCompletion(head, lineEnd)) + setting + lineEnd +
           bytes.substr(at.Next);
}

} // namespace

std::string ReadProfileString(const fs::path& file, const std::string& section,
                              const std::string& key) {
    const TProfileText text = Load(file);
    const auto span = text.FindSection(section);
    if (!span)
        return {};
    const auto line = text.FindKey(*span, key);
    if (!line)
        return {};
    std::string_view name, value;
    text.Setting(*line, name, value);
    return ValueOf(value);
}

std::vector<std::string> ReadProfileKeys(const fs::path& file, const std::string& section) {
    std::vector<std::string> keys;
    ForListedKeys(file, section,
                  [&keys](std::string_view key, std::string_view) { keys.emplace_back(key); });
    return keys;
}

std::vector<std::string> ReadProfileSection(const fs::path& file, const std::string& section) {
    std::vector<std::string> lines;
    ForListedKeys(file, section, [&lines](std::string_view key, std::string_view value) {
        lines.push_back(std::string(key) + "=" + ValueOf(value));
    });
    return lines;
}

void WriteProfileString(const fs::path& file, const std::string& section, const std::string& key,
                        const std::string& value) {
    CheckWritable(section, key, value);
    const fs::path target = FindPathNoCase(file);
    std::error_code ec;
    std::optional<std::string> bytes = std::string{};
    if (fs::exists(target, ec))
        bytes = ReadAll(target);
    const std::string unwritable = "Unable to write to " + target.string();
    if (!bytes)
        throw EIniFileError(unwritable);
    try {
        // A link to the settings file stays a link; the file it names gets the new content.
        TReplacingFile replacement(target.string());
        replacement.Write(WithSetting(TProfileText(std::move(*bytes)), section, key, value));
        replacement.Commit();
    } catch (const EFileError&) {
        throw EIniFileError(unwritable);
    }
}
