#pragma once
// A one-line date field with a drop-down button: the user types a date under the mask
// "#[#]/#[#]/##[##]" or picks a day in the calendar popup that opens under the field.
// When the focus leaves the field its text is rewritten in full as the date it stands for.
#include "platform/DateTime.h"
#include "widgets/ComboEditDlg.h"

#include <functional>

class TDodePopup;

class TtlsDateDropDown : public TComboEditDlg {
    Q_OBJECT
public:
    // Asked before each drop-down; false cancels it.
    using TAllowDrop = std::function<bool()>;

    // A new field shows today's date.
    explicit TtlsDateDropDown(QWidget* parent = nullptr);

    // The date the text stands for: 0 when the text is empty or not a date.
    TDateTime Value() const;
    // Shows the date in the short date format, unless it is the date the field last
    // showed through Value or the calendar: then typed text is left alone.
    void SetValue(TDateTime value);

    // Read-only: no typing and no drop-down button.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);

    const TAllowDrop& AllowDropDown() const { return FAllowDropDown; }
    void SetAllowDropDown(TAllowDrop allow) { FAllowDropDown = std::move(allow); }

    // Opens the calendar on the field's date and shows the day picked, or, when the popup
    // is cancelled, the day it opened on. The button, F4 and Alt+Down/Up come here.
    void DropDownCalendar(TComboEditDlg* sender);

    // The popup, owned by the field: it remembers the last date the field showed.
    TDodePopup* Popup() const { return FPopup; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowDate(TDateTime date);

    TDodePopup* FPopup;
    bool FReadOnly = false;
    TAllowDrop FAllowDropDown;
};
