#pragma once
// The catalogue of the suite's settings: which layers answer each key, in which order,
// and the defaults of the club's layer. The rows live in SettingsCatalogue.txt, which
// the build puts into the program.
#include <array>
#include <string>
#include <string_view>
#include <vector>

// The sections of the settings store, in their order.
inline constexpr std::array<std::string_view, 8> SettingsSections{
    "General", "Telephone",        "SalesAndMarketing", "Shell",
    "Setup",   "MemberManagement", "Settings",          "SINGLESITEBILLING"};

struct TCatalogueRow {
    std::string Section;
    std::string Key;
    std::string Text;
};

struct TSettingsCatalogue {
    std::vector<TCatalogueRow> Precedence; // Text: the layer letters, e.g. "WS"
    std::vector<TCatalogueRow> Defaults;   // Text: the default, possibly empty
};

// The text of SettingsCatalogue.txt.
extern const char* const SettingsCatalogueText;

// Rows "section|key|text" under the headings [Precedence] and [Defaults]; blank lines
// and lines starting with "#" are skipped. A row with a section outside the store, a
// precedence other than S, WS, US, UWS or U, or a missing field raises
// std::invalid_argument naming the line.
TSettingsCatalogue ParseSettingsCatalogue(std::string_view text);

// The built-in catalogue, parsed on first use.
const TSettingsCatalogue& SettingsCatalogue();
