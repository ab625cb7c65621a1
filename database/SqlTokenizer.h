#pragma once
#include <string>
#include <vector>

// The tokens of the local SQL dialect. Double-quoted tokens are kept apart from
// single-quoted strings because their meaning depends on where they stand: after a
// qualifier ("c."Timestamp"") they name a field, elsewhere they are text or date literals.
enum class TSqlTokenKind {
    Word,         // select, lead, memberno
    DoubleQuoted, // "Timestamp", "True", "01/31/2026"
    SingleQuoted, // 'text'
    Number,       // 42, 3.5
    Parameter,    // :pstart (Text holds pstart)
    Symbol,       // ( ) , . ; * = <> != < <= > >= -
    End
};

struct TSqlToken {
    TSqlTokenKind Kind = TSqlTokenKind::End;
    std::string Text; // without quotes or the parameter's colon
    int Line = 1;     // 1-based line and character column in the statement
    int Column = 1;

    // Where the token stands and how it was written, for error messages.
    std::string Where() const;
};

// Raises EDatabaseError with the position of an unterminated quote or a character the
// dialect does not use. The list always ends with one End token.
std::vector<TSqlToken> TokenizeSql(const std::string& text);
