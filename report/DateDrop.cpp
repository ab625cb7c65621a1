#include "DateDrop.h"

#include "config/DateHelpers.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TtlsDateDropDown::TtlsDateDropDown(QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit(this)), FButton(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FEdit);
    FButton->setArrowType(Qt::DownArrow);
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setFixedWidth(17);
    FButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Nothing drops down yet: the button shows what the field is, and says so.
    FButton->setEnabled(false);
    layout->addWidget(FButton);
    setFocusProxy(FEdit);
    connect(FEdit, &QLineEdit::textChanged, this, &TtlsDateDropDown::Change);
    SetValue(Clock::Today());
}

std::string TtlsDateDropDown::Text() const {
    return FEdit->text().toStdString();
}

void TtlsDateDropDown::SetText(const std::string& text) {
    FEdit->setText(QString::fromStdString(text));
}

TDateTime TtlsDateDropDown::Value() const {
    const std::string text = Text();
    return text.empty() ? 0 : ParseDate(text);
}

void TtlsDateDropDown::SetValue(TDateTime value) {
    SetText(FormatDateTime(Regional().ShortDateFormat, value));
}
