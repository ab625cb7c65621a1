/*
 * Implements the navigator bar as five hand-drawn buttons laid out by ButtonRect. Mouse tracking
 * keeps FHot on the button under the pointer, and FDown records the button where the left button
 * went down. A click counts only when the release lands on that same button, and Press then drives
 * the bound calendar. The QPointer to the calendar becomes null once the calendar is destroyed,
 * after which Press does nothing. Tooltips come from event(), which is driven by the same hit
 * test.
 */
#include "DodeNavigator.h"

#include "platform/Clock.h"
#include "widgets/DodeCalendar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

// The four arrow buttons are each 18 pixels wide; an arrow head is 4 pixels wide and 9 pixels
// tall.
constexpr int ArrowButtonWidth = 18;
constexpr int ArrowHalfHeight = 4;
constexpr int ArrowWidth = 4;

// Tooltip text for each button; an out-of-range value gives the empty text.
const char* Hint(TDodeNavigator::TNavButton button) {
    switch (button) {
    case TDodeNavigator::TNavButton::PriorYear:
        return "Previous Year";
    case TDodeNavigator::TNavButton::PriorMonth:
        return "Previous Month";
    case TDodeNavigator::TNavButton::Today:
        return "Go to Today";
    case TDodeNavigator::TNavButton::NextMonth:
        return "Next Month";
    case TDodeNavigator::TNavButton::NextYear:
        return "Next Year";
    }
    return "";
}

// Listed in left-to-right order; painting and hit testing both walk this list.
constexpr TDodeNavigator::TNavButton AllButtons[] = {
    TDodeNavigator::TNavButton::PriorYear, TDodeNavigator::TNavButton::PriorMonth,
    TDodeNavigator::TNavButton::Today, TDodeNavigator::TNavButton::NextMonth,
    TDodeNavigator::TNavButton::NextYear};

} // namespace

// NoFocus leaves the keyboard with the calendar when the bar is clicked. Mouse tracking delivers
// moves while no button is held, which the hover highlight needs.
TDodeNavigator::TDodeNavigator(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void TDodeNavigator::SetCalendar(TDodeCalendar* calendar) {
    FCalendar = calendar;
}

void TDodeNavigator::SetTodayText(const std::string& text) {
    FTodayText = text;
    update();
}

void TDodeNavigator::SetHighlightColor(const QColor& color) {
    FHighlightColor = color;
    update();
}

// The Today part takes whatever width the four arrow buttons leave. At the 145-pixel hint it is
// 145 - 72 = 73 pixels wide from x = 36, so NextMonth starts at 109 and NextYear at 127.
QRect TDodeNavigator::ButtonRect(TNavButton button) const {
    const int todayWidth = width() - 4 * ArrowButtonWidth;
    switch (button) {
    case TNavButton::PriorYear:
        return {0, 0, ArrowButtonWidth, height()};
    case TNavButton::PriorMonth:
        return {ArrowButtonWidth, 0, ArrowButtonWidth, height()};
    case TNavButton::Today:
        return {2 * ArrowButtonWidth, 0, todayWidth, height()};
    case TNavButton::NextMonth:
        return {2 * ArrowButtonWidth + todayWidth, 0, ArrowButtonWidth, height()};
    case TNavButton::NextYear:
        return {3 * ArrowButtonWidth + todayWidth, 0, ArrowButtonWidth, height()};
    }
    return {};
}

std::optional<TDodeNavigator::TNavButton> TDodeNavigator::ButtonAt(QPoint point) const {
    for (const TNavButton button : AllButtons)
        if (ButtonRect(button).contains(point))
            return button;
    return std::nullopt;
}

// Each button calls one calendar method, and that method emits the calendar's own OnChange.
// Without a bound calendar, nothing happens.
void TDodeNavigator::Press(TNavButton button) {
    if (!FCalendar)
        return;
    switch (button) {
    case TNavButton::PriorYear:
        FCalendar->MoveYears(-1);
        break;
    case TNavButton::PriorMonth:
        FCalendar->MoveMonths(-1);
        break;
    case TNavButton::Today:
        FCalendar->SetDate(Clock::Today());
        break;
    case TNavButton::NextMonth:
        FCalendar->MoveMonths(1);
        break;
    case TNavButton::NextYear:
        FCalendar->MoveYears(1);
        break;
    }
}

// The ToolTip event is always consumed. Off the buttons, or with hints turned off, any tooltip
// showing is hidden. The button's rectangle is passed along so that Qt hides the tooltip once the
// pointer leaves that button.
bool TDodeNavigator::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<TNavButton> button = ButtonAt(help->pos());
        if (FShowHint && button)
            QToolTip::showText(help->globalPos(), Hint(*button), this, ButtonRect(*button));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// count arrow heads side by side, pointing back (left) or forward, centred in area.
void TDodeNavigator::PaintArrows(QPainter& painter, const QRect& area, bool back, int count) const {
    // Heads are separated by 1-pixel gaps, so two arrows span 2*4 + 1 = 9 pixels.
    const int total = count * ArrowWidth + (count - 1);
    int left = area.center().x() - total / 2 + 1;
    const int middle = area.center().y() + 1;
    for (int i = 0; i < count; ++i, left += ArrowWidth + 1) {
        QPainterPath head;
        // A back arrow has its tip on the left and its base 4 pixels to the right; a forward arrow
        // is the mirror image.
        const int tip = back ? left : left + ArrowWidth;
        const int base = back ? left + ArrowWidth : left;
        head.moveTo(tip, middle);
        head.lineTo(base, middle - ArrowHalfHeight);
        head.lineTo(base, middle + ArrowHalfHeight);
        head.closeSubpath();
        // The fill uses the current pen colour, so arrows take the highlight colour exactly as the
        // text does.
        painter.fillPath(head, painter.pen().color());
    }
}

void TDodeNavigator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.color(QPalette::Button));
    for (const TNavButton button : AllButtons) {
        const QRect area = ButtonRect(button);
        const bool hot = FHot == button;
        // A button is drawn sunk only while the pressed button is also the one under the pointer.
        // Dragging off it shows it flat again until the pointer returns.
        const bool down = hot && FDown == button;
        if (hot) {
            // A flat button that rises under the mouse and sinks while pressed.
            painter.setPen(colors.color(down ? QPalette::Dark : QPalette::Light));
            painter.drawLine(area.topLeft(), area.topRight());
            painter.drawLine(area.topLeft(), area.bottomLeft());
            painter.setPen(colors.color(down ? QPalette::Light : QPalette::Dark));
            painter.drawLine(area.bottomLeft(), area.bottomRight());
            painter.drawLine(area.topRight(), area.bottomRight());
        }
        // A sunk button's content shifts one pixel down and right.
        const QRect face = down ? area.translated(1, 1) : area;
        painter.setPen(hot ? FHighlightColor : colors.color(QPalette::ButtonText));
        switch (button) {
        case TNavButton::PriorYear:
        case TNavButton::NextYear:
            PaintArrows(painter, face, button == TNavButton::PriorYear, 2);
            break;
        case TNavButton::PriorMonth:
        case TNavButton::NextMonth:
            PaintArrows(painter, face, button == TNavButton::PriorMonth, 1);
            break;
        // Today is drawn in a bold copy of the widget's font.
        case TNavButton::Today: {
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.drawText(face, Qt::AlignCenter, QString::fromStdString(FTodayText));
            break;
        }
        }
    }
}

void TDodeNavigator::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A press outside every button leaves FDown empty, so the following release triggers nothing.
    FDown = ButtonAt(event->position().toPoint());
    update();
}

void TDodeNavigator::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<TNavButton> released = ButtonAt(event->position().toPoint());
    const std::optional<TNavButton> pressed = FDown;
    // FDown is cleared and the repaint requested before Press, so the button is drawn raised again
    // whatever the calendar does next.
    FDown.reset();
    update();
    if (pressed && released == pressed)
        Press(*pressed);
}

void TDodeNavigator::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<TNavButton> hot = ButtonAt(event->position().toPoint());
    // Repaints only when the hot button changes, not on every move within it.
    if (hot != FHot) {
        FHot = hot;
        update();
    }
}

// Only the hover state is cleared; FDown stays until the release arrives.
void TDodeNavigator::leaveEvent(QEvent*) {
    FHot.reset();
    update();
}
