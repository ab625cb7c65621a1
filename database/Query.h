#pragma once
#include "database/FieldKind.h"
#include "platform/DateTime.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TQuery;
class TRowSource;
struct TCell;

// One field of the query's current row.
class TField {
public:
    const std::string& FieldName() const;
    // Its position in the query's fields, for Fields(index).
    int Index() const { return FIndex; }
    bool IsNull() const;
    // Dates show as the short date format, with the time of day when there is one;
    // logical values as "True" or "False"; NULL as empty text.
    std::string AsString() const;
    // The day count of a date-time (or numeric) field; 0 for NULL.
    TDateTime AsDateTime() const;

private:
    friend class TQuery;
    TField(const TQuery* query, int index) : FQuery(query), FIndex(index) {}
    TCell Cell() const;

    const TQuery* FQuery;
    int FIndex;
};

// A named parameter of a query (":pstart"); its value is a date and time.
class TParam {
public:
    void SetAsDateTime(TDateTime value) { FValue = value; }
    TDateTime AsDateTime() const { return FValue.value_or(0); }
    bool HasValue() const { return FValue.has_value(); }

private:
    std::optional<TDateTime> FValue;
};

// A query in the local SQL dialect on the tables of an alias. The rows come from the
// table files, or from the server of an alias whose tables live on one, as they are
// fetched, never all at once. Opening again, or First, starts again from the first row;
// First on a query that is still on its first row leaves it there, as running a sorted
// statement again would cost as much as opening it. On a server the query reads one
// snapshot from opening to closing, so every pass over its rows sees the same rows while
// check-ins arrive. Every failure raises EDatabaseError.
class TQuery {
public:
    TQuery();
    ~TQuery();
    TQuery(const TQuery&) = delete;
    TQuery& operator=(const TQuery&) = delete;

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& alias) { FDatabaseName = alias; }

    // The statement, one line per entry; the lines are joined by line breaks when the
    // query opens.
    std::vector<std::string>& SQL() { return FSQL; }
    const std::vector<std::string>& SQL() const { return FSQL; }

    // The statement's parameter of that name (without regard to case); raises when the
    // statement has none.
    TParam& ParamByName(const std::string& name);

    void Open();
    void Close();
    bool Active() const { return FRows != nullptr; }

    bool Eof() const { return FEof; }
    void Next();
    void First();

    int FieldCount() const { return static_cast<int>(FFieldNames.size()); }
    TField Fields(int index) const;
    TField FieldByName(const std::string& name) const;

private:
    friend class TField;
    std::unique_ptr<TRowSource> OpenRows() const;
    double ParameterValue(const std::string& name) const;
    // Moves to the next row; a failure closes the query.
    void Fetch();

    std::string FDatabaseName;
    std::vector<std::string> FSQL;
    std::map<std::string, TParam> FParams; // by lower-case name
    std::unique_ptr<TRowSource> FRows;
    bool FEof = true;
    bool FOnFirstRow = false; // no Next since the statement last ran
    std::vector<std::string> FFieldNames;
    std::vector<std::optional<TFieldKind>> FFieldKinds; // none for computed values
};
