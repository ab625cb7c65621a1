#include "DateDrop.h"

#include "config/DateHelpers.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"

#include <QResizeEvent>
#include <QToolButton>

namespace {
constexpr int ButtonWidth = 17;
constexpr int FrameWidth = 2;
} // namespace

TtlsDateDropDown::TtlsDateDropDown(QWidget* parent)
    : QLineEdit(parent), FButton(new QToolButton(this)) {
    FButton->setArrowType(Qt::DownArrow);
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
    // Nothing drops down yet: the button shows what the field is, and says so.
    FButton->setEnabled(false);
    setTextMargins(0, 0, ButtonWidth, 0);
    connect(this, &QLineEdit::textChanged, this, &TtlsDateDropDown::Change);
    SetValue(Clock::Today());
}

void TtlsDateDropDown::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    FButton->setGeometry(width() - FrameWidth - ButtonWidth, FrameWidth, ButtonWidth,
                         height() - 2 * FrameWidth);
}

std::string TtlsDateDropDown::Text() const {
    return text().toStdString();
}

void TtlsDateDropDown::SetText(const std::string& text) {
    setText(QString::fromStdString(text));
}

TDateTime TtlsDateDropDown::Value() const {
    const std::string text = Text();
    return text.empty() ? 0 : ParseDate(text);
}

void TtlsDateDropDown::SetValue(TDateTime value) {
    SetText(FormatDateTime(Regional().ShortDateFormat, value));
}
