#pragma once
// The rows a report prints: the engine walks them once per pass, from First() until Eof(),
// and reads the current row's fields by name. A database query is adapted to this by
// whoever owns it; the engine knows nothing else about where rows come from.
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
    virtual std::string FieldAsString(const std::string& name) const = 0;
    virtual TDateTime FieldAsDateTime(const std::string& name) const = 0;
    // The number of rows when known in advance (for progress), otherwise -1.
    virtual int RecordCount() const { return -1; }
};
