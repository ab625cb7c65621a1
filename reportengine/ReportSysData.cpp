/*
 * Builds the item's printed text: its fixed text followed by the page number being printed, or,
 * for Date, today's date in the regional short date format.
 */
#include "ReportSysData.h"

#include "platform/Clock.h"
#include "platform/RegionalSettings.h"

std::string TReportSysData::PrintText(const TPrintContext& context) const {
    switch (Kind) {
    case TSysDataKind::PageNumber:
        return Text + std::to_string(context.PageNumber);
    case TSysDataKind::Date:
        break;
    }
    return Text + FormatDateTime(Regional().ShortDateFormat, Clock::Today());
}
