#include "DateDrop.h"

#include "DodePop.h"
#include "config/DateHelpers.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"

#include <QFocusEvent>

TtlsDateDropDown::TtlsDateDropDown(QWidget* parent) : TComboEditDlg(parent), FPopup(nullptr) {
    connect(this, &TComboEditDlg::OnCustomDlg, this, &TtlsDateDropDown::DropDownCalendar);
    SetUsePictureMask(true);
    if (Text().empty())
        ShowDate(Clock::Today());
    SetPictureMask("#[#]/#[#]/##[##]");
    FPopup = new TDodePopup(this);
    FPopup->SetAlignSource(this);
}

TDateTime TtlsDateDropDown::Value() const {
    const std::string text = Text();
    return text.empty() ? 0 : ParseDate(text);
}

void TtlsDateDropDown::SetValue(TDateTime value) {
    if (value == FPopup->Date())
        return;
    FPopup->SetDate(value);
    ShowDate(value);
}

void TtlsDateDropDown::SetReadOnly(bool readOnly) {
    FReadOnly = readOnly;
    setReadOnly(readOnly);
    SetShowButton(!readOnly);
}

void TtlsDateDropDown::DropDownCalendar(TComboEditDlg*) {
    if (FAllowDropDown && !FAllowDropDown())
        return;
    if (FReadOnly)
        return;
    const std::string text = Text();
    const TDateTime typed = text.empty() ? 0 : ParseDate(text);
    FPopup->SetDate(typed > 0 ? typed : Clock::Today());
    // Picked or not, the field then shows the popup's date: a cancelled popup still
    // turns an empty field or one that holds no date into the day the calendar opened on.
    FPopup->Execute();
    ShowDate(FPopup->Date());
    // The keyboard comes back to the field, even where no window manager hands it back
    // to the window under a closed dialog.
    activateWindow();
}

// Leaving the field writes its date in full (3/5/07 becomes 3/5/2007; a text that is not
// a date becomes day 0, 12/30/1899), so that the field shows the date the report will use. An
// incomplete text neither beeps nor keeps the focus. Another window taking the focus (the calendar
// itself, a menu, a different program) is not leaving.
void TtlsDateDropDown::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason &&
        !Text().empty())
        ShowDate(ParseDate(Text()));
    TComboEditDlg::focusOutEvent(event);
}

void TtlsDateDropDown::ShowDate(TDateTime date) {
    SetText(FormatDateTime(Regional().ShortDateFormat, date));
}
