/*
 * Fills the shared regional settings from the system locale. The first "/", "-" or "." of its
 * short date format and the first ":" or "." of its short time format become the separators, each
 * keeping its default when none appears.
 */
#include "RegionalSettings.h"

#include <QLocale>
#include <QString>

TRegionalSettings& Regional() {
    // Built on the first call and shared by every caller.
    static TRegionalSettings settings;
    return settings;
}

void LoadRegionalSettings() {
    const QLocale locale = QLocale::system();
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    char dateSeparator = '/';
    for (const QChar c : dateFormat) {
        if (c == '/' || c == '-' || c == '.') {
            dateSeparator = c.toLatin1();
            break;
        }
    }
    char timeSeparator = ':';
    const QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    for (const QChar c : timeFormat) {
        if (c == ':' || c == '.') {
            timeSeparator = c.toLatin1();
            break;
        }
    }
    TRegionalSettings& settings = Regional();
    settings.DateSeparator = dateSeparator;
    settings.TimeSeparator = timeSeparator;
    settings.ShortDateFormat = "M/d/yyyy";
}
