#include "FieldKind.h"

#include <algorithm>
#include <cctype>

// Matched by substring on the upper-cased type, with date words checked first: "DATETIME" is
// DateTime, "POINT" holds "INT" and is Integer, and "VARCHAR" is Text.
TFieldKind FieldKindOfDeclaredType(const std::string& declaredType) {
    std::string type = declaredType;
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    auto has = [&](const char* word) { return type.find(word) != std::string::npos; };
    if (has("TIMESTAMP") || has("DATE") || has("TIME"))
        return TFieldKind::DateTime;
    if (has("BOOL") || has("LOGICAL"))
        return TFieldKind::Logical;
    if (has("INT"))
        return TFieldKind::Integer;
    if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL"))
        return TFieldKind::Float;
    return TFieldKind::Text;
}
