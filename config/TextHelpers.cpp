/*
 * String helpers that trim the space character alone, except WithTrailingBackslash, which also
 * strips control characters and ends paths with "/".
 */
#include "TextHelpers.h"

namespace {
constexpr char PathDelimiter = '/';
} // namespace

std::string TrimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string RightTrim(const std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string{} : text.substr(0, last + 1);
}

// An empty text leaves head empty. With "," and " a , b ,c": head "a" and text "b ,c", then "b"
// and "c", then "c" and "".
void SplitFirst(std::string& text, const std::string& delimiter, std::string& head) {
    head.clear();
    if (text.empty())
        return;
    text = TrimSpaces(text);
    const size_t at = text.find(delimiter);
    if (at == std::string::npos) {
        head = text;
        text.clear();
        return;
    }
    head = TrimSpaces(text.substr(0, at));
    text = TrimSpaces(text.substr(at + delimiter.size()));
}

// Every trailing delimiter goes before one is added back: "/a/b//" gives "/a/b/", "///" gives "/".
std::string WithTrailingBackslash(const std::string& path) {
    size_t first = 0;
    size_t last = path.size();
    while (first < last && static_cast<unsigned char>(path[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(path[last - 1]) <= ' ')
        --last;
    while (last > first && path[last - 1] == PathDelimiter)
        --last;
    return path.substr(first, last - first) + PathDelimiter;
}

// Leading blanks are kept and replaced too: "  a b " gives "__a_b".
std::string SafeFileName(const std::string& text) {
    std::string result = RightTrim(text);
    for (char& c : result)
        if (c == ' ' || c == '/' || c == ':' || c == '\\')
            c = '_';
    return result;
}
