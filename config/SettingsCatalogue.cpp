/*
 * Parses the catalogue text line by line into two row tables, switching the table that receives
 * rows at each heading and checking each row before keeping it. SettingsCatalogue parses the
 * built-in text once, on its first call, and hands out the same result afterwards.
 */
#include "SettingsCatalogue.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool IsSection(std::string_view name) {
    return std::find(SettingsSections.begin(), SettingsSections.end(), name) !=
           SettingsSections.end();
}

bool IsPrecedence(std::string_view layers) {
    return layers == "S" || layers == "WS" || layers == "US" || layers == "UWS" || layers == "U";
}

} // namespace

// table stays null until a heading is met, so a row above every heading is rejected; number counts
// every line, skipped ones included, so errors name the line as it stands in the text.
TSettingsCatalogue ParseSettingsCatalogue(std::string_view text) {
    TSettingsCatalogue catalogue;
    std::vector<TCatalogueRow>* table = nullptr;
    int number = 0;
    while (!text.empty()) {
        const size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        // A last line without a line feed empties text and ends the loop after it is handled.
        text = feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
        ++number;
        // Drops the carriage return of Windows line endings, so "\r" never reaches a key or text.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto bad = [number](const std::string& why) {
            return std::invalid_argument("settings catalogue line " + std::to_string(number) +
                                         ": " + why);
        };
        if (line == "[Precedence]" || line == "[Defaults]") {
            table = line == "[Precedence]" ? &catalogue.Precedence : &catalogue.Defaults;
            continue;
        }
        const size_t first = line.find('|');
        const size_t second = first == line.npos ? line.npos : line.find('|', first + 1);
        if (!table || second == line.npos)
            throw bad("expected section|key|text under [Precedence] or [Defaults]");
        // The third field takes the rest of the line, further bars included: "General|Port|a|b"
        // gives the text "a|b".
        TCatalogueRow row{std::string(line.substr(0, first)),
                          std::string(line.substr(first + 1, second - first - 1)),
                          std::string(line.substr(second + 1))};
        if (!IsSection(row.Section))
            throw bad("unknown section " + row.Section);
        if (row.Key.empty())
            throw bad("empty key");
        // Only precedence rows are checked for their text; a default may be empty, and duplicate
        // keys are kept.
        if (table == &catalogue.Precedence && !IsPrecedence(row.Text))
            throw bad("unknown precedence " + row.Text);
        table->push_back(std::move(row));
    }
    return catalogue;
}

// A parse error leaves the static uninitialised, so the next call parses again.
const TSettingsCatalogue& SettingsCatalogue() {
    static const TSettingsCatalogue catalogue = ParseSettingsCatalogue(SettingsCatalogueText);
    return catalogue;
}
