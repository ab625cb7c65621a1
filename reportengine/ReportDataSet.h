#pragma once
// The rows a report prints: the engine walks them once per pass, from First() until Eof(),
// and reads the current row's fields by their positions, found by name once per pass. A
// database query is adapted to this by whoever owns it; the engine knows nothing else
// about where rows come from.
#include "platform/DateTime.h"

#include <string>

class TReportDataSet {
public:
    virtual ~TReportDataSet() = default;
    // Goes back to the first row; every pass starts here, so a data set must be
    // able to run again.
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    // The position of the field of that name; raises when there is none. It holds until
    // the next First, which may bring other fields.
    virtual int FieldIndex(const std::string& name) const = 0;
    // The current row's field at a position FieldIndex gave.
    virtual std::string StringAt(int index) const = 0;
    virtual TDateTime DateTimeAt(int index) const = 0;

    std::string FieldAsString(const std::string& name) const { return StringAt(FieldIndex(name)); }
    TDateTime FieldAsDateTime(const std::string& name) const {
        return DateTimeAt(FieldIndex(name));
    }
    // The number of rows when known in advance (for progress), otherwise -1.
    virtual int RecordCount() const { return -1; }
};
