/*
 * String helpers for the format writers: text replacement, HTML colour notation and numbered file
 * names.
 */
#include "FilterHelpers.h"

#include <cstdio>
#include <filesystem>

std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view replacement) {
    // An empty find would match at the same place forever.
    if (find.empty())
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t from = 0;
    for (size_t at = s.find(find); at != std::string_view::npos; at = s.find(find, from)) {
        out.append(s.substr(from, at - from));
        out.append(replacement);
        from = at + find.size();
    }
    out.append(s.substr(from));
    return out;
}

std::string HtmlColor(TColor color) {
    const TColor rgb = ResolveColor(color);
    char text[8];
    // TColor keeps red in its low byte, so 0x0000FF prints as "#FF0000".
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF,
                  (rgb >> 16) & 0xFF);
    return text;
}

std::string NumberedFileName(const std::string& fileName, int n, bool withPath) {
    const std::filesystem::path path(fileName);
    char number[16];
    // "report.htm" with n 3 becomes "report0003.htm"; a number past 9999 simply gets more digits.
    std::snprintf(number, sizeof number, "%04d", n);
    const std::string name = path.stem().string() + number + path.extension().string();
    if (!withPath)
        return name;
    return (path.parent_path() / name).string();
}
