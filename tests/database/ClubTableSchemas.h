#pragma once
#include "database/NoCase.h"
#include "database/SqlTranslator.h"

#include <optional>
#include <string>

// The club's two tables as the translator sees them, for catalogs that need no files;
// nothing for any other name.
inline std::optional<TTableSchema> ClubTableSchema(const std::string& name) {
    if (SameNoCase(name, "ckusage"))
        return TTableSchema{"ckusage",
                            "\"t\".\"ckusage\"",
                            {{"leadid", TFieldKind::Integer}, {"Timestamp", TFieldKind::DateTime}}};
    if (SameNoCase(name, "lead"))
        return TTableSchema{"lead",
                            "\"t\".\"lead\"",
                            {{"leadno", TFieldKind::Integer},
                             {"memberno", TFieldKind::Text},
                             {"firstname", TFieldKind::Text},
                             {"lastname", TFieldKind::Text},
                             {"blue", TFieldKind::Text},
                             {"fitnessenrolled", TFieldKind::Logical}}};
    return std::nullopt;
}
