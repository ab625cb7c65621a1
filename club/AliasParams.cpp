/*
 * Finds the alias's PATH among "NAME=value" lines, matching the name in any case and splitting at
 * the first '='.
 */
#include "AliasParams.h"

#include "database/Session.h"
#include "platform/TextNoCase.h"

std::string AliasPathParam(const std::string& alias) {
    for (const std::string& line : Session().GetAliasParams(alias)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos && SameTextNoCase(line.substr(0, equals), "PATH"))
            return line.substr(equals + 1);
    }
    return {};
}
