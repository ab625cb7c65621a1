#pragma once
#include "database/FieldKind.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// One value of a query's current row as the engine holds it. Text stays valid until the
// row source moves on.
struct TCell {
    enum class TStorage { Null, Integer, Real, Text };
    TStorage Storage = TStorage::Null;
    long long Integer = 0;
    double Real = 0;
    std::string_view Text;
};

// The value of a named parameter (its name in lower case) when the statement runs;
// raises EDatabaseError when it has none.
using TParameterValue = std::function<double(const std::string& name)>;

// Where a query's rows come from: the table files of a data directory or a database
// server. Rows are read one at a time as they are fetched, never all at once; every
// failure raises EDatabaseError.
class TRowSource {
public:
    virtual ~TRowSource() = default;

    // Moves to the next row (the first after opening or Restart); false when there is
    // none.
    virtual bool Fetch() = 0;
    // Goes back to before the first row; the rows are those the statement found when it
    // first ran, as far as the backend can promise it.
    virtual void Restart() = 0;

    virtual int FieldCount() const = 0;
    virtual std::string FieldName(int index) const = 0;
    // What the field holds; nothing for a computed value.
    virtual std::optional<TFieldKind> FieldKind(int index) const = 0;
    virtual TCell Value(int index) const = 0;
};
