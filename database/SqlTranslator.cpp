/*
 * Translates one SELECT statement of the local dialect into SQL, with every literal and parameter
 * moved into a list of bindings. The SQL uses "?" placeholders, or numbered "$n" ones for
 * PostgreSQL. TranslateLocalSql runs three stages. TokenizeSql splits the text, TParser builds a
 * TStatement tree of TExpr nodes that point back into the token vector, and TEmitter writes the
 * SQL. The emitter resolves tables through the catalog and fields through their schemas, checks
 * that each compared value suits the field's kind, and records each result column's kind. The
 * token vector must outlive both later stages, because the tree keeps pointers to tokens, not
 * copies. SqlParameterNames only tokenizes, and lists each distinct parameter name once.
 */
#include "SqlTranslator.h"

#include "database/DatabaseError.h"
#include "database/DateLiteral.h"
#include "database/NoCase.h"
#include "database/SqlTokenizer.h"
#include "platform/ClassicNumbers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

namespace {

using TKind = TSqlTokenKind;

// Words that end a list or start a clause, so they cannot stand as aliases or bare
// field names.
const std::set<std::string> ReservedWords = {
    "all",      "and",  "as",    "asc",       "between", "by",     "case",  "cross", "desc",
    "distinct", "else", "end",   "escape",    "except",  "exists", "from",  "full",  "group",
    "having",   "in",   "inner", "intersect", "is",      "join",   "left",  "like",  "limit",
    "natural",  "not",  "null",  "offset",    "on",      "or",     "order", "outer", "right",
    "select",   "then", "union", "using",     "when",    "where"};

// Conditions may nest this deep in parentheses and NOTs; deeper is refused rather than
// risking the stack.
constexpr int MaxNesting = 100;

bool IsWord(const TSqlToken& token, const char* word) {
    // Keywords match in any letter case, but only as bare words; a double-quoted "select" is not a
    // keyword.
    return token.Kind == TKind::Word && SameNoCase(token.Text, word);
}

bool IsReserved(const TSqlToken& token) {
    // Lowered before the lookup because the set holds lowercase words.
    return token.Kind == TKind::Word && ReservedWords.count(LowerAscii(token.Text)) > 0;
}

bool IsSymbol(const TSqlToken& token, const char* symbol) {
    return token.Kind == TKind::Symbol && token.Text == symbol;
}

std::string QuoteName(const std::string& name) {
    return QuoteSqlName(name);
}

[[noreturn]] void Fail(const std::string& message) {
    // Every parse and translation error passes through here, so all share one prefix and one
    // exception type.
    throw EDatabaseError("Cannot run the query: " + message);
}

struct TExpr;
using TExprPtr = std::unique_ptr<TExpr>;

// One node type serves both values and conditions. Args hold the children: Compare has left and
// right; Like has value and pattern; Between has value, low and high; In has the value followed by
// at least one item; IsNull and Not have one child; And and Or have two or more.
struct TExpr {
    enum class TType {
        Field,
        Literal,
        Parameter,
        Null,
        Compare,
        And,
        Or,
        Not,
        IsNull,
        Like,
        Between,
        In
    };
    TType Type = TType::Literal;
    const TSqlToken* Token = nullptr;     // the token that shows where the expression is
    const TSqlToken* Qualifier = nullptr; // Field: the alias or table before the dot
    // A unary minus is folded into the number's node rather than kept as a node of its own.
    bool Negative = false;                // Literal: a minus sign before a number
    bool Negated = false;                 // IsNull, Like, Between, In: with NOT
    std::vector<TExprPtr> Args;
};

// Star is "*", TableStar is "t.*" with Qualifier set, and Value is an operand with an optional
// Alias.
struct TSelectItem {
    enum class TType { Star, TableStar, Value };
    TType Type = TType::Value;
    const TSqlToken* Qualifier = nullptr;
    TExprPtr Value;
    const TSqlToken* Alias = nullptr;
};

struct TTableItem {
    std::string Join; // "" for the first table, then "," "JOIN" or "LEFT JOIN"
    const TSqlToken* Name = nullptr;
    const TSqlToken* Alias = nullptr;
    TExprPtr On;
};

struct TOrderItem {
    TExprPtr Value;
    bool Descending = false;
};

// Only these clauses exist; GROUP BY, HAVING, LIMIT and the like are refused at the end of Parse.
struct TStatement {
    bool Distinct = false;
    std::vector<TSelectItem> Items;
    std::vector<TTableItem> Tables;
    TExprPtr Where;
    std::vector<TOrderItem> OrderBy;
};

class TParser {
public:
    explicit TParser(const std::vector<TSqlToken>& tokens) : FTokens(tokens) {}

    TStatement Parse() {
        TStatement statement;
        // The keywords are taken in a fixed order: SELECT, DISTINCT or ALL, the select list, FROM
        // with its joins, then WHERE and ORDER BY, each optional.
        if (!IsWord(Peek(), "select"))
            Fail("only queries can be run on the club tables, which are read-only; expected "
                 "SELECT at the start but found " +
                 Peek().Where());
        Take();
        if (IsWord(Peek(), "distinct")) {
            Take();
            statement.Distinct = true;
        } else if (IsWord(Peek(), "all")) {
            Take();
        }
        // The select list has at least one item, separated by commas.
        do
            statement.Items.push_back(ParseSelectItem());
        while (TakeSymbol(","));
        Expect("from", "FROM after the selected fields");
        statement.Tables.push_back(ParseTable(""));
        ParseJoins(statement.Tables);
        if (IsWord(Peek(), "where")) {
            Take();
            statement.Where = ParseOr();
        }
        if (IsWord(Peek(), "order")) {
            Take();
            Expect("by", "BY after ORDER");
            do
                statement.OrderBy.push_back(ParseOrderItem());
            while (TakeSymbol(","));
        }
        // At most one trailing semicolon is accepted; any token after it still fails the End test
        // below.
        TakeSymbol(";");
        if (Peek().Kind != TKind::End)
            Unexpected(IsReserved(Peek()) ? Peek().Text + " is not supported here"
                                          : "expected the end of the statement");
        return statement;
    }

private:
    const TSqlToken& Peek(size_t ahead = 0) const {
        // Clamped to the last token, which the tokenizer always makes End, so any lookahead past
        // the end sees End.
        return FTokens[std::min(FPos + ahead, FTokens.size() - 1)];
    }
    const TSqlToken& Take() {
        const TSqlToken& token = Peek();
        // Never moves past End, so repeated takes at the end keep returning End and the parser
        // cannot run off the vector.
        if (FPos < FTokens.size() - 1)
            ++FPos;
        return token;
    }
    bool TakeSymbol(const char* symbol) {
        if (!IsSymbol(Peek(), symbol))
            return false;
        Take();
        return true;
    }
    [[noreturn]] void Unexpected(const std::string& expected) const {
        Fail("unexpected " + Peek().Where() + ": " + expected);
    }
    void Expect(const char* word, const std::string& what) {
        if (!IsWord(Peek(), word))
            Unexpected("expected " + what);
        Take();
    }
    void ExpectSymbol(const char* symbol, const std::string& what) {
        if (!TakeSymbol(symbol))
            Unexpected("expected " + what);
    }

    bool StartsQualifiedName() const {
        // Matches a name and a dot, such as m.memberno or c."Timestamp"; the third token is
        // checked by the caller.
        return (Peek().Kind == TKind::Word || Peek().Kind == TKind::DoubleQuoted) &&
               IsSymbol(Peek(1), ".");
    }

    TSelectItem ParseSelectItem() {
        TSelectItem item;
        if (TakeSymbol("*")) {
            item.Type = TSelectItem::TType::Star;
            return item;
        }
        // "m.*" is three tokens: the qualifier, the dot and the star, so all three are taken here.
        if (StartsQualifiedName() && IsSymbol(Peek(2), "*")) {
            item.Type = TSelectItem::TType::TableStar;
            item.Qualifier = &Take();
            Take();
            Take();
            return item;
        }
        item.Value = ParseOperand();
        // After AS, any word (even a reserved one) or a double-quoted name may serve as the alias.
        // Without AS, only a non-reserved bare word can, so "select memberno from" stops at FROM.
        if (IsWord(Peek(), "as")) {
            Take();
            if (Peek().Kind != TKind::Word && Peek().Kind != TKind::DoubleQuoted)
                Unexpected("expected a name after AS");
            item.Alias = &Take();
        } else if (Peek().Kind == TKind::Word && !IsReserved(Peek())) {
            item.Alias = &Take();
        }
        return item;
    }

    TTableItem ParseTable(const std::string& join) {
        TTableItem table;
        table.Join = join;
        // A table name is a non-reserved bare word or a double-quoted name.
        if ((Peek().Kind != TKind::Word || IsReserved(Peek())) &&
            Peek().Kind != TKind::DoubleQuoted)
            Unexpected("expected a table name");
        table.Name = &Take();
        if (IsWord(Peek(), "as")) {
            Take();
            // Unlike a select alias, a table alias after AS must be a non-reserved bare word; a
            // double-quoted alias is refused.
            if (Peek().Kind != TKind::Word || IsReserved(Peek()))
                Unexpected("expected a table alias after AS");
            table.Alias = &Take();
        } else if (Peek().Kind == TKind::Word && !IsReserved(Peek())) {
            table.Alias = &Take();
        }
        return table;
    }

    // Comma-separated tables and joins may be mixed in any order. A comma table has no ON clause,
    // while every JOIN must have one.
    void ParseJoins(std::vector<TTableItem>& tables) {
        for (;;) {
            std::string join;
            if (TakeSymbol(",")) {
                tables.push_back(ParseTable(","));
                continue;
            }
            // Plain JOIN takes nothing here. The INNER and LEFT branches take only their own words
            // and check that JOIN follows, so the take after the chain consumes JOIN in every
            // case.
            if (IsWord(Peek(), "join")) {
                join = "JOIN";
            } else if (IsWord(Peek(), "inner")) {
                Take();
                join = "JOIN";
                if (!IsWord(Peek(), "join"))
                    Unexpected("expected JOIN after INNER");
            } else if (IsWord(Peek(), "left")) {
                Take();
                if (IsWord(Peek(), "outer"))
                    Take();
                join = "LEFT JOIN";
                if (!IsWord(Peek(), "join"))
                    Unexpected("expected JOIN after LEFT");
            } else if (IsWord(Peek(), "right") || IsWord(Peek(), "full") ||
                       IsWord(Peek(), "cross") || IsWord(Peek(), "natural")) {
                Unexpected("only inner and left outer joins are supported");
            } else {
                return;
            }
            Take();
            tables.push_back(ParseTable(join));
            Expect("on", "ON and the join condition");
            // The ON condition is only parsed here; its fields are resolved at emission, against
            // every table of the statement.
            tables.back().On = ParseOr();
        }
    }

    TOrderItem ParseOrderItem() {
        TOrderItem item;
        item.Value = ParseOperand();
        if (IsWord(Peek(), "desc")) {
            Take();
            item.Descending = true;
        } else if (IsWord(Peek(), "asc")) {
            Take();
        }
        return item;
    }

    TExprPtr Node(TExpr::TType type, const TSqlToken* token) {
        auto node = std::make_unique<TExpr>();
        node->Type = type;
        node->Token = token;
        return node;
    }

    // AND and OR chains are kept flat, so a long chain costs no recursion.
    TExprPtr ParseOr() {
        // "a OR b OR c" gives one Or node with three children. A single operand without OR is
        // returned unchanged, so every Or node has at least two children. The chain reuses the
        // first child's token for its position.
        TExprPtr first = ParseAnd();
        if (!IsWord(Peek(), "or"))
            return first;
        TExprPtr chain = Node(TExpr::TType::Or, first->Token);
        chain->Args.push_back(std::move(first));
        while (IsWord(Peek(), "or")) {
            Take();
            chain->Args.push_back(ParseAnd());
        }
        return chain;
    }

    TExprPtr ParseAnd() {
        // AND is parsed below OR, so it binds tighter: "a OR b AND c" becomes Or[a, And[b, c]].
        TExprPtr first = ParseNot();
        if (!IsWord(Peek(), "and"))
            return first;
        TExprPtr chain = Node(TExpr::TType::And, first->Token);
        chain->Args.push_back(std::move(first));
        while (IsWord(Peek(), "and")) {
            Take();
            chain->Args.push_back(ParseNot());
        }
        return chain;
    }

    TExprPtr ParseNot() {
        // Counts one level for each NOT and each parenthesised group, since both recurse through
        // here. For example, 101 nested "(" fail before the stack grows further. The counter is
        // lowered again on every normal return.
        if (++FNesting > MaxNesting)
            Fail("the condition nests too deeply at " + Peek().Where());
        TExprPtr result;
        if (IsWord(Peek(), "not")) {
            result = Node(TExpr::TType::Not, &Take());
            result->Args.push_back(ParseNot());
        } else if (TakeSymbol("(")) {
            // Parentheses produce no node of their own; the grouping lives in the tree's shape,
            // and the emitter puts parentheses back around every And and Or.
            result = ParseOr();
            ExpectSymbol(")", "a closing parenthesis");
        } else {
            result = ParsePredicate();
        }
        --FNesting;
        return result;
    }

    TExprPtr ParsePredicate() {
        // A predicate must start with an operand and continue with an operator, so a bare field
        // such as "where active" fails with the "expected a comparison" message.
        TExprPtr left = ParseOperand();
        const TSqlToken& op = Peek();
        static const std::set<std::string> comparisons = {"=", "<>", "!=", "<", "<=", ">", ">="};
        TExprPtr node;
        if (op.Kind == TKind::Symbol && comparisons.count(op.Text)) {
            node = Node(TExpr::TType::Compare, &Take());
            node->Args.push_back(std::move(left));
            node->Args.push_back(ParseOperand());
            return node;
        }
        if (IsWord(op, "is")) {
            // The IsNull node's token is IS, so messages point at the keyword.
            node = Node(TExpr::TType::IsNull, &Take());
            if (IsWord(Peek(), "not")) {
                Take();
                node->Negated = true;
            }
            Expect("null", "NULL after IS");
            node->Args.push_back(std::move(left));
            return node;
        }
        bool negated = false;
        // NOT may stand between the operand and LIKE, BETWEEN or IN, as in "x NOT IN (...)"; "x
        // NOT IS NULL" reaches the error below.
        if (IsWord(op, "not")) {
            Take();
            negated = true;
        }
        if (IsWord(Peek(), "like")) {
            node = Node(TExpr::TType::Like, &Take());
            node->Args.push_back(std::move(left));
            node->Args.push_back(ParseOperand());
        } else if (IsWord(Peek(), "between")) {
            node = Node(TExpr::TType::Between, &Take());
            node->Args.push_back(std::move(left));
            node->Args.push_back(ParseOperand());
            // The AND of BETWEEN is taken here; the limits are operands, not conditions, so this
            // AND is never read as a logical AND.
            Expect("and", "AND between the two limits of BETWEEN");
            node->Args.push_back(ParseOperand());
        } else if (IsWord(Peek(), "in")) {
            node = Node(TExpr::TType::In, &Take());
            node->Args.push_back(std::move(left));
            ExpectSymbol("(", "a parenthesised list after IN");
            // The IN list holds one or more operands; subqueries cannot appear, because an operand
            // is never a SELECT.
            do
                node->Args.push_back(ParseOperand());
            while (TakeSymbol(","));
            ExpectSymbol(")", "a closing parenthesis after the IN list");
        } else {
            Unexpected(negated ? "expected LIKE, BETWEEN or IN after NOT"
                               : "expected a comparison (=, <>, <, <=, >, >=, IS NULL, "
                                 "LIKE, BETWEEN or IN)");
        }
        node->Negated = negated;
        return node;
    }

    TExprPtr ParseOperand() {
        const TSqlToken& token = Peek();
        // The order of these checks matters. NULL is itself reserved, so it must be taken before
        // reserved words are refused. A word followed by "(" is refused as a function call.
        if (token.Kind == TKind::Word) {
            if (IsWord(token, "null"))
                return Node(TExpr::TType::Null, &Take());
            if (IsReserved(token))
                Unexpected("expected a field or a value");
            if (IsSymbol(Peek(1), "("))
                Fail("functions are not supported: " + token.Where());
        }
        if (StartsQualifiedName()) {
            const TSqlToken* qualifier = &Take();
            Take();
            // After the dot, any word, even a reserved one, or a double-quoted name is accepted as
            // the field name.
            if (Peek().Kind != TKind::Word && Peek().Kind != TKind::DoubleQuoted)
                Unexpected("expected a field name after \"" + qualifier->Text + ".\"");
            TExprPtr field = Node(TExpr::TType::Field, &Take());
            field->Qualifier = qualifier;
            return field;
        }
        switch (token.Kind) {
        case TKind::Word:
            // Every remaining bare word becomes a Field, including true and false; the emitter
            // decides later what it stands for.
            return Node(TExpr::TType::Field, &Take());
        // On its own, a double-quoted token is a literal; only after a qualifier and dot is it a
        // field name, which is handled above.
        case TKind::DoubleQuoted:
        case TKind::SingleQuoted:
        case TKind::Number:
            return Node(TExpr::TType::Literal, &Take());
        case TKind::Parameter:
            return Node(TExpr::TType::Parameter, &Take());
        default:
            break;
        }
        // "-5" becomes one negative literal; a minus sign before anything but a number ends in the
        // error below.
        if (IsSymbol(token, "-") && Peek(1).Kind == TKind::Number) {
            Take();
            TExprPtr literal = Node(TExpr::TType::Literal, &Take());
            literal->Negative = true;
            return literal;
        }
        Unexpected("expected a field or a value");
    }

    const std::vector<TSqlToken>& FTokens;
    size_t FPos = 0;
    int FNesting = 0;
};

const char* KindName(TFieldKind kind) {
    // Integer and Float both read as "numeric"; the names serve only in error messages.
    switch (kind) {
    case TFieldKind::DateTime:
        return "date-time";
    case TFieldKind::Logical:
        return "logical";
    case TFieldKind::Integer:
    case TFieldKind::Float:
        return "numeric";
    case TFieldKind::Text:
        break;
    }
    return "text";
}

std::string TrimBlanks(const std::string& text) {
    // Only spaces and tabs are trimmed, not newlines.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A number written in full, nothing before or after it.
bool TryParseNumber(const std::string& text, TSqlBinding& binding) {
    // Trimmed first, so " 42 " is accepted. Text with no '.', 'e' or 'E' is first read as a whole
    // number, so "42" binds Integer 42. A value too large for long long sets errno and is retried
    // as a real.
    const std::string number = TrimBlanks(text);
    if (number.empty())
        return false;
    const bool whole = number.find_first_of(".eE") == std::string::npos;
    char* end = nullptr;
    // Reset because strtoll sets errno only on failure, and an old value would make a good number
    // look out of range.
    errno = 0;
    if (whole) {
        const long long value = std::strtoll(number.c_str(), &end, 10);
        if (*end == '\0' && errno == 0) {
            binding.Kind = TSqlBinding::TKind::Integer;
            binding.Integer = value;
            return true;
        }
    }
    // Not "inf" or "nan", which read as numbers.
    const std::optional<double> value = ParseReal(number);
    // Any 'n' or 'N' rejects the text, and "inf", "infinity" and "nan" all contain one.
    if (!value || number.find_first_of("nN") != std::string::npos)
        return false;
    binding.Kind = TSqlBinding::TKind::Real;
    binding.Real = *value;
    return true;
}

// All tables are added before anything is written, so ON clauses and select items can name tables
// that are listed later. FStatement and FResult hold per-statement state, and Emit moves FResult
// out, so one emitter serves one Emit call.
class TEmitter {
public:
    TEmitter(TTableCatalog& catalog, TSqlDialect dialect) : FCatalog(catalog), FDialect(dialect) {}

    TTranslatedSql Emit(const TStatement& statement) {
        for (const TTableItem& table : statement.Tables)
            AddTable(table);
        // Set before the select items are written, because SortedField, ResultFieldCount and
        // IsResultName read it.
        FStatement = &statement;
        std::string sql = statement.Distinct ? "SELECT DISTINCT " : "SELECT ";
        for (size_t i = 0; i < statement.Items.size(); ++i)
            sql += (i ? ", " : "") + SelectItem(statement.Items[i]);
        sql += " FROM ";
        for (size_t i = 0; i < FTables.size(); ++i) {
            // The first table has an empty Join, so it gets no separator; later ones get ", " or
            // the join words with spaces around them.
            const TTableItem& item = *FTables[i].Item;
            if (!item.Join.empty())
                sql += item.Join == "," ? ", " : " " + item.Join + " ";
            // Every table is given its alias, quoted, so each field can be written as alias.field
            // even when no alias was written.
            sql += FTables[i].Schema.SqlName + " AS " + QuoteName(FTables[i].Alias);
            if (item.On)
                sql += " ON " + Condition(*item.On);
        }
        if (statement.Where)
            sql += " WHERE " + Condition(*statement.Where);
        for (size_t i = 0; i < statement.OrderBy.size(); ++i) {
            sql += i ? ", " : " ORDER BY ";
            sql += OrderItem(statement.OrderBy[i].Value);
            if (statement.OrderBy[i].Descending)
                sql += " DESC";
        }
        // On PostgreSQL, a sorted statement without DISTINCT gets every selected field appended as
        // a further sort key, so rows equal on the written keys still come back in a fixed order.
        if (OnServer() && !statement.OrderBy.empty() && !statement.Distinct)
            sql += TieBreakers();
        FResult.Sql = sql;
        // FResult is moved out, so the emitter yields its result only once.
        return std::move(FResult);
    }

private:
    // Alias falls back to the written name with any ".db" removed; WrittenName keeps that trimmed
    // name for messages.
    struct TTableRef {
        const TTableItem* Item = nullptr;
        std::string WrittenName;
        std::string Alias;
        TTableSchema Schema;
    };

    struct TFieldRef {
        const TTableRef* Table = nullptr;
        const TTableField* Field = nullptr;
    };

    void AddTable(const TTableItem& item) {
        std::string name = item.Name->Text;
        // "members.db" or "MEMBERS.DB" becomes "members"; a name of exactly ".db" is left as it
        // is.
        if (name.size() > 3 && SameNoCase(std::string_view(name).substr(name.size() - 3), ".db"))
            name.resize(name.size() - 3);
        // The string of length 3 is needed: built from the literal alone, it would stop at the NUL
        // byte and never search for it. Names containing a slash, backslash or NUL, and "." or
        // "..", are refused before the catalog lookup.
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
            Fail("\"" + item.Name->Text + "\" is not a table name (" + item.Name->Where() + ")");
        TTableRef table;
        table.Item = &item;
        table.WrittenName = name;
        table.Alias = item.Alias ? item.Alias->Text : name;
        // Aliases clash in any letter case, so "from members, members" fails until each gets its
        // own alias.
        for (const TTableRef& other : FTables)
            if (SameNoCase(other.Alias, table.Alias))
                Fail("the name \"" + table.Alias + "\" stands for two tables (" +
                     (item.Alias ? item.Alias : item.Name)->Where() + "); give each its own alias");
        try {
            // Catalog errors are rethrown with the table's position added.
            table.Schema = FCatalog.Table(name);
        } catch (const EDatabaseError& error) {
            throw EDatabaseError(std::string(error.what()) + " (table " + item.Name->Where() + ")");
        }
        FTables.push_back(std::move(table));
    }

    std::string TableList() const {
        std::string list;
        for (const TTableRef& table : FTables)
            list +=
                (list.empty() ? "" : ", ") + table.Alias +
                (SameNoCase(table.Alias, table.WrittenName) ? "" : " (" + table.WrittenName + ")");
        return list;
    }

    // A written alias is tried first. Only if none matches are the written names and schema names
    // tried. So with "from members m", both m.x and members.x resolve, but when two aliased tables
    // share one name, that name is ambiguous and refused.
    const TTableRef& ResolveQualifier(const TSqlToken& qualifier) const {
        for (const TTableRef& table : FTables)
            if (SameNoCase(table.Alias, qualifier.Text))
                return table;
        // A table's own name still names it after it has been given an alias.
        const TTableRef* found = nullptr;
        for (const TTableRef& table : FTables) {
            if (SameNoCase(table.WrittenName, qualifier.Text) ||
                SameNoCase(table.Schema.Name, qualifier.Text)) {
                if (found)
                    Fail("\"" + qualifier.Text + "\" names more than one table of the query (" +
                         qualifier.Where() + "); use the tables' aliases");
                found = &table;
            }
        }
        if (!found)
            Fail("no table or alias \"" + qualifier.Text + "\" in the query (" + qualifier.Where() +
                 "); its tables are " + TableList());
        return *found;
    }

    static const TTableField* FindField(const TTableSchema& schema, const std::string& name) {
        for (const TTableField& field : schema.Fields)
            if (SameNoCase(field.Name, name))
                return &field;
        return nullptr;
    }

    static std::string FieldList(const TTableSchema& schema) {
        std::string list;
        for (const TTableField& field : schema.Fields)
            list += (list.empty() ? "" : ", ") + field.Name;
        return list;
    }

    // The field an expression names; nothing for an unqualified word that no table has.
    std::optional<TFieldRef> ResolveField(const TExpr& expr) const {
        // A qualified field that is missing always fails here. An unqualified name is searched in
        // every table: a name found in two tables fails, and a name found in none yields nullopt,
        // so the caller can try true, false or a result name.
        if (expr.Type != TExpr::TType::Field)
            return std::nullopt;
        const TSqlToken& name = *expr.Token;
        if (expr.Qualifier) {
            const TTableRef& table = ResolveQualifier(*expr.Qualifier);
            const TTableField* field = FindField(table.Schema, name.Text);
            if (!field)
                Fail("field \"" + name.Text + "\" not found in table " + table.Schema.Name + " (" +
                     expr.Qualifier->Text + "." + name.Where() + "); its fields are " +
                     FieldList(table.Schema));
            return TFieldRef{&table, field};
        }
        std::optional<TFieldRef> found;
        for (const TTableRef& table : FTables) {
            if (const TTableField* field = FindField(table.Schema, name.Text)) {
                if (found)
                    Fail("field \"" + name.Text + "\" is in both " + found->Table->Alias + " and " +
                         table.Alias + " (" + name.Where() +
                         "); qualify it with the table's alias");
                found = TFieldRef{&table, field};
            }
        }
        return found;
    }

    std::optional<TFieldKind> KindOf(const TExpr& expr) const {
        // Literals, parameters and unknown bare words have no kind, so type checks apply only
        // where at least one side is a field.
        if (auto field = ResolveField(expr))
            return field->Field->Kind;
        return std::nullopt;
    }

    static std::string FieldSql(const TFieldRef& field) {
        return QuoteName(field.Table->Alias) + "." + QuoteName(field.Field->Name);
    }

    bool OnServer() const { return FDialect == TSqlDialect::PostgreSQL; }

    std::string Bind(TSqlBinding binding) {
        // Placeholders are numbered in binding order: the first value bound becomes $1. For "?"
        // the binding order must match the order in the text, which holds because the SQL is built
        // left to right.
        FResult.Bindings.push_back(std::move(binding));
        return OnServer() ? "$" + std::to_string(FResult.Bindings.size()) : "?";
    }

    // Text sorted by its bytes, as the table files sort it. A DISTINCT statement may only
    // sort by what it selects, so it keeps the server's collation.
    std::string SortedField(const TFieldRef& field) const {
        // COLLATE "C" is added only on PostgreSQL, for text fields, outside DISTINCT statements.
        const bool bytewise =
            OnServer() && !FStatement->Distinct && field.Field->Kind == TFieldKind::Text;
        return FieldSql(field) + (bytewise ? " COLLATE \"C\"" : "");
    }

    std::string TieBreakers() const {
        std::string sql;
        // Only Value items that resolve to fields add keys; "*", "t.*", literals and parameters
        // add none.
        for (const TSelectItem& item : FStatement->Items)
            if (item.Type == TSelectItem::TType::Value)
                if (auto field = ResolveField(*item.Value))
                    sql += ", " + SortedField(*field);
        return sql;
    }

    [[noreturn]] static void NotA(const TSqlToken& token, TFieldKind kind, const std::string& how) {
        Fail(token.Where() + " is compared with a " + KindName(kind) + " field, " + how);
    }

    std::string Literal(const TExpr& expr, std::optional<TFieldKind> target) {
        // target is the kind of the field on the other side, if any.
        const TSqlToken& token = *expr.Token;
        TSqlBinding binding;
        if (token.Kind == TKind::Number) {
            const std::string number = (expr.Negative ? "-" : "") + token.Text;
            // Against a text field, a number is bound as text, so "where code = 42" binds "42"
            // rather than an integer.
            if (target == TFieldKind::Text) {
                binding.Text = number;
                return Bind(binding);
            }
            if (!TryParseNumber(number, binding))
                Fail("the number " + token.Where() + " is out of range");
            return Bind(binding);
        }
        const std::string& text = token.Text;
        // A quoted literal with no field kind to follow is bound as text. A date-time target turns
        // text such as "01/31/2026" into a real. A logical target accepts "True" or "False" in any
        // case after trimming and binds 1 or 0. Numeric targets read the quoted text as a number.
        switch (target.value_or(TFieldKind::Text)) {
        case TFieldKind::Text:
            binding.Text = text;
            break;
        case TFieldKind::DateTime:
            binding.Kind = TSqlBinding::TKind::Real;
            if (!TryParseDateLiteral(text, binding.Real))
                NotA(token, TFieldKind::DateTime,
                     "but it is not a date: write dates month/day/year with a four-digit year, "
                     "such as \"01/31/2026\"");
            break;
        case TFieldKind::Logical:
            binding.Kind = TSqlBinding::TKind::Integer;
            if (SameNoCase(TrimBlanks(text), "true"))
                binding.Integer = 1;
            else if (SameNoCase(TrimBlanks(text), "false"))
                binding.Integer = 0;
            else
                NotA(token, TFieldKind::Logical, "but it is neither \"True\" nor \"False\"");
            break;
        case TFieldKind::Integer:
        case TFieldKind::Float:
            if (!TryParseNumber(text, binding))
                NotA(token, *target, "but it is not a number");
            break;
        }
        return Bind(binding);
    }

    std::string Operand(const TExpr& expr, std::optional<TFieldKind> target) {
        switch (expr.Type) {
        case TExpr::TType::Field: {
            // A resolved field is written as alias.field. An unqualified word that no table has
            // may still be true or false, which binds 1 or 0 unless the other side is a text or
            // date-time field.
            if (auto field = ResolveField(expr))
                return FieldSql(*field);
            const TSqlToken& word = *expr.Token;
            if (SameNoCase(word.Text, "true") || SameNoCase(word.Text, "false")) {
                if (target == TFieldKind::Text || target == TFieldKind::DateTime)
                    NotA(word, *target, "which cannot hold a logical value");
                TSqlBinding binding;
                binding.Kind = TSqlBinding::TKind::Integer;
                binding.Integer = SameNoCase(word.Text, "true") ? 1 : 0;
                return Bind(binding);
            }
            Fail("no field \"" + word.Text + "\" in the query's tables (" + word.Where() +
                 "); its tables are " + TableList());
        }
        case TExpr::TType::Literal:
            return Literal(expr, target);
        case TExpr::TType::Parameter: {
            TSqlBinding binding;
            binding.Kind = TSqlBinding::TKind::Parameter;
            // Parameter names are lowered, as SqlParameterNames lowers them, so ":PStart" and
            // ":pstart" share one value.
            binding.Text = LowerAscii(expr.Token->Text);
            return Bind(binding);
        }
        case TExpr::TType::Null:
            // NULL in a value position is refused; only IS NULL and IS NOT NULL test for it.
            Fail("NULL " + expr.Token->Where() +
                 " cannot be compared with anything; use IS NULL or IS NOT NULL");
        default:
            break;
        }
        Fail("a condition cannot stand where a value is expected (" + expr.Token->Where() + ")");
    }

    // Values SQLite would compare without complaint but never find equal, which would
    // quietly lose rows: a date-time or logical field against text, and a parameter (a
    // date and time) against a text or logical field.
    static void CheckComparable(const TExpr& a, std::optional<TFieldKind> aKind, const TExpr& b,
                                std::optional<TFieldKind> bKind) {
        // The first check fires only when both sides are fields and exactly one is text while the
        // other is date-time or logical: logical against text fails, but integer against text
        // passes.
        auto numericOnly = [](TFieldKind kind) {
            return kind == TFieldKind::DateTime || kind == TFieldKind::Logical;
        };
        if (aKind && bKind && (*aKind == TFieldKind::Text) != (*bKind == TFieldKind::Text) &&
            (numericOnly(*aKind) || numericOnly(*bKind)))
            Fail("the " + std::string(KindName(*aKind)) + " field " + a.Token->Where() +
                 " cannot be compared with the " + KindName(*bKind) + " field " + b.Token->Where());
        // Checks both orders, so a text or logical field fails against a parameter on either side;
        // date-time and numeric fields accept parameters.
        for (const auto& [field, kind, other] :
             {std::tuple(&a, aKind, &b), std::tuple(&b, bKind, &a)}) {
            if (kind && other->Type == TExpr::TType::Parameter &&
                (*kind == TFieldKind::Text || *kind == TFieldKind::Logical))
                Fail("the parameter " + other->Token->Where() +
                     " holds a date and time and cannot be compared with the " + KindName(*kind) +
                     " field " + field->Token->Where());
        }
    }

    std::string Condition(const TExpr& expr) {
        const auto& args = expr.Args;
        const std::string negation = expr.Negated ? " NOT" : "";
        switch (expr.Type) {
        case TExpr::TType::And:
        case TExpr::TType::Or: {
            // Every And and Or is wrapped in parentheses, so precedence survives: Or[a, And[b, c]]
            // becomes "(a OR (b AND c))".
            std::string sql = "(";
            for (size_t i = 0; i < args.size(); ++i)
                sql += (i ? (expr.Type == TExpr::TType::And ? " AND " : " OR ") : "") +
                       Condition(*args[i]);
            return sql + ")";
        }
        case TExpr::TType::Not:
            return "NOT (" + Condition(*args[0]) + ")";
        case TExpr::TType::Compare: {
            // Each side takes the other side's kind as its target, so in c."Timestamp" =
            // "01/31/2026" the right side is bound as a date.
            const std::optional<TFieldKind> left = KindOf(*args[0]);
            const std::optional<TFieldKind> right = KindOf(*args[1]);
            CheckComparable(*args[0], left, *args[1], right);
            const std::string op = expr.Token->Text == "!=" ? "<>" : expr.Token->Text;
            // The left side is written in its own statement because the operands of + may be
            // evaluated in any order, and the bindings must follow the order of the text.
            std::string sql = Operand(*args[0], right);
            return sql + " " + op + " " + Operand(*args[1], left);
        }
        case TExpr::TType::IsNull:
            return Operand(*args[0], std::nullopt) + " IS" + negation + " NULL";
        case TExpr::TType::Like: {
            const std::optional<TFieldKind> kind = KindOf(*args[0]);
            if (kind && kind != TFieldKind::Text)
                Fail("LIKE compares text, but " + args[0]->Token->Where() + " is a " +
                     KindName(*kind) + " field");
            std::string sql = Operand(*args[0], std::nullopt);
            // PostgreSQL gets ILIKE so that matching ignores letter case; the pattern is always
            // bound as text.
            return sql + negation + (OnServer() ? " ILIKE " : " LIKE ") +
                   Operand(*args[1], TFieldKind::Text);
        }
        case TExpr::TType::Between: {
            const std::optional<TFieldKind> kind = KindOf(*args[0]);
            for (size_t i = 1; i < args.size(); ++i)
                CheckComparable(*args[0], kind, *args[i], KindOf(*args[i]));
            // The value takes the kind of the low limit if that is a field, otherwise that of the
            // high limit; both limits take the value's kind.
            std::string sql =
                Operand(*args[0], KindOf(*args[1]) ? KindOf(*args[1]) : KindOf(*args[2]));
            sql += negation + " BETWEEN " + Operand(*args[1], kind);
            return sql + " AND " + Operand(*args[2], kind);
        }
        case TExpr::TType::In: {
            const std::optional<TFieldKind> kind = KindOf(*args[0]);
            // Every list item is checked against the value and then bound with the value's kind.
            for (size_t i = 1; i < args.size(); ++i)
                CheckComparable(*args[0], kind, *args[i], KindOf(*args[i]));
            std::string sql = Operand(*args[0], std::nullopt) + negation + " IN (";
            for (size_t i = 1; i < args.size(); ++i)
                sql += (i > 1 ? ", " : "") + Operand(*args[i], kind);
            return sql + ")";
        }
        default:
            break;
        }
        Fail("expected a condition at " + expr.Token->Where());
    }

    void AddResultKinds(const TTableSchema& schema) {
        // Adds one entry per field, in schema order, to match how a star expands.
        for (const TTableField& field : schema.Fields)
            FResult.ResultKinds.emplace_back(field.Kind);
    }

    std::string SelectItem(const TSelectItem& item) {
        // ResultKinds gets one entry per result column, in select order. Value items that are not
        // fields, such as literals or parameters, record nullopt.
        switch (item.Type) {
        case TSelectItem::TType::Star:
            for (const TTableRef& table : FTables)
                AddResultKinds(table.Schema);
            return "*";
        case TSelectItem::TType::TableStar:
            // "*" records the fields of every table in FTables order; "t.*" records only that
            // table's fields.
            AddResultKinds(ResolveQualifier(*item.Qualifier).Schema);
            return QuoteName(ResolveQualifier(*item.Qualifier).Alias) + ".*";
        case TSelectItem::TType::Value:
            break;
        }
        FResult.ResultKinds.push_back(KindOf(*item.Value));
        // The result field is called as the query writes it, so FieldByName finds the
        // names the query's author used.
        const std::string name = item.Alias ? item.Alias->Text : item.Value->Token->Text;
        return Operand(*item.Value, std::nullopt) + " AS " + QuoteName(name);
    }

    size_t ResultFieldCount() const {
        // Counts columns as "*" and "t.*" expand, so that a positional ORDER BY can be bounded.
        size_t count = 0;
        for (const TSelectItem& item : FStatement->Items) {
            if (item.Type == TSelectItem::TType::Value)
                ++count;
            else if (item.Type == TSelectItem::TType::TableStar)
                count += ResolveQualifier(*item.Qualifier).Schema.Fields.size();
            else
                for (const TTableRef& table : FTables)
                    count += table.Schema.Fields.size();
        }
        return count;
    }

    bool IsResultName(const std::string& name) const {
        // Matches aliases, or the written token text of unaliased items, in any letter case.
        for (const TSelectItem& item : FStatement->Items)
            if (item.Type == TSelectItem::TType::Value &&
                SameNoCase(item.Alias ? item.Alias->Text : item.Value->Token->Text, name))
                return true;
        return false;
    }

    std::string OrderItem(const TExprPtr& value) {
        const TSqlToken& token = *value->Token;
        // Only an unsigned run of digits counts as a position. More than six digits is refused
        // before the comparison, so strtoul cannot overflow. "ORDER BY 2" is passed through as
        // "2". A decimal or negative number ends in the final error.
        if (value->Type == TExpr::TType::Literal && token.Kind == TKind::Number &&
            !value->Negative && token.Text.find_first_not_of("0123456789") == std::string::npos) {
            // A position in the select list.
            const size_t position = std::strtoul(token.Text.c_str(), nullptr, 10);
            if (token.Text.size() > 6 || position < 1 || position > ResultFieldCount())
                Fail("ORDER BY " + token.Where() + " is not a position in the select list");
            return std::to_string(position);
        }
        if (value->Type == TExpr::TType::Field) {
            // A field is tried first. Failing that, an unqualified word that matches a result name
            // is written as that quoted name, such as an alias.
            if (auto field = ResolveField(*value))
                return SortedField(*field);
            if (!value->Qualifier && IsResultName(token.Text))
                return QuoteName(token.Text);
            return Operand(*value, std::nullopt); // raises the missing field's error
        }
        // A double-quoted token names a result column only when it matches one, as in ORDER BY
        // "Total".
        if (token.Kind == TKind::DoubleQuoted && IsResultName(token.Text))
            return QuoteName(token.Text);
        Fail("ORDER BY needs a field, a result name or a position, not " + token.Where());
    }

    TTableCatalog& FCatalog;
    TSqlDialect FDialect;
    const TStatement* FStatement = nullptr;
    std::vector<TTableRef> FTables;
    TTranslatedSql FResult;
};

} // namespace

std::string QuoteSqlName(const std::string& name) {
    // Embedded quotes are doubled: my"name becomes "my""name".
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

TTranslatedSql TranslateLocalSql(const std::string& text, TTableCatalog& catalog,
                                 TSqlDialect dialect) {
    // The tokens live in this function until Emit returns, which keeps the tree's token pointers
    // valid.
    const std::vector<TSqlToken> tokens = TokenizeSql(text);
    const TStatement statement = TParser(tokens).Parse();
    return TEmitter(catalog, dialect).Emit(statement);
}

std::vector<std::string> SqlParameterNames(const std::string& text) {
    // Only tokenizes, so it lists names even in statements the parser would refuse; tokenizer
    // errors still throw. Names are lowered and kept in first-seen order, so ":PStart" and
    // ":pstart" give one "pstart".
    std::vector<std::string> names;
    for (const TSqlToken& token : TokenizeSql(text)) {
        if (token.Kind != TKind::Parameter)
            continue;
        const std::string name = LowerAscii(token.Text);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}
