/*
 * Maps a face name to the face that stands in for it, using alias pairs read from built-in XML
 * text. ReadAliases pairs each alias's first family outside a prefer list with the first family
 * inside one. FontFamilyFor parses the text once, on its first call, into a function-local static,
 * and then searches the pairs in order.
 */
#include "FontAliases.h"

#include "platform/TextNoCase.h"

#include <QXmlStreamReader>
#include <stdexcept>
#include <utility>
#include <vector>

extern const char* const FontAliasesText;

namespace {

using TAliases = std::vector<std::pair<std::string, std::string>>;

// Each <alias> maps its first <family> to the first <family> of its <prefer> list.
TAliases ReadAliases(const char* text) {
    TAliases aliases;
    QXmlStreamReader xml(text);
    std::string from;
    bool inPrefer = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"prefer")
            inPrefer = false;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"alias") {
            from.clear();
        } else if (xml.name() == u"prefer") {
            inPrefer = true;
        } else if (xml.name() == u"family") {
            const std::string family = xml.readElementText().trimmed().toStdString();
            // Only the first family of each side is used. A second family before prefer is skipped
            // because from is already set. A second family inside prefer is skipped because from
            // was cleared when the pair was made.
            if (!inPrefer && from.empty()) {
                from = family;
            } else if (inPrefer && !from.empty()) {
                aliases.emplace_back(std::move(from), family);
                from.clear();
            }
        }
    }
    // The text is built into the program, so a fault here is a build fault.
    if (xml.hasError())
        throw std::logic_error("The built-in font aliases are not well-formed: " +
                               xml.errorString().toStdString());
    return aliases;
}

} // namespace

std::string FontFamilyFor(const std::string& name) {
    static const TAliases aliases = ReadAliases(FontAliasesText);
    for (const auto& [from, to] : aliases)
        if (SameTextNoCase(name, from))
            return to;
    // No alias matched, so the name comes back as it was given.
    return name;
}
