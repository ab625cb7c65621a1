#pragma once
// A one-line date field with a drop-down button inside its frame. This version carries
// the text, the date it stands for and the change event; the calendar behind the button
// comes later.
#include "platform/DateTime.h"

#include <QLineEdit>

#include <string>

class QToolButton;

class TtlsDateDropDown : public QLineEdit {
    Q_OBJECT
public:
    // A new field shows today's date.
    explicit TtlsDateDropDown(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);
    // The date the text stands for: 0 when the text is empty or not a date.
    TDateTime Value() const;
    // Shows the date in the short date format.
    void SetValue(TDateTime value);

signals:
    // Every change of the text: typed, or written by the program.
    void Change();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* FButton;
};
