/*
 * Implements the month grid. Every change of the selection goes through SetDate, which drops the
 * time, repaints and emits OnChange only when the day actually differs. ColumnLeft, RowTop and
 * CellRect give the one layout that painting, DayRect and DayAt all use, so hit tests match the
 * drawn cells. FirstShownDay anchors the 42 cells to the month of FDate, so moving the date moves
 * the whole grid.
 */
#include "DodeCalendar.h"

#include "platform/Clock.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Indexed by column, Sunday first; columns must be 0 to 6.
const char* const DayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// One pixel of frame around the grid and one of grid line between cells.
constexpr int Line = 1;

// Fixed colours that do not follow the palette, unlike the background, text and highlight.
const QColor FrameColor(0x80, 0x80, 0x80);
const QColor GridColor(0xe0, 0xe0, 0xe0);
const QColor OtherMonthColor(0xa0, 0xa0, 0xa0);
const QColor TodayColor(0xc0, 0x00, 0x00);

// Fonts are sized in pixels from the row heights, so changing a row height rescales its text.
QFont SmallFont(const QFont& base, int pixelSize, bool bold) {
    QFont font(base);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

// Starts on today. StrongFocus lets the grid take the keyboard for navigation. paintEvent fills
// the whole widget, so the opaque flag lets Qt skip erasing the background.
TDodeCalendar::TDodeCalendar(QWidget* parent) : QWidget(parent), FDate(Clock::Today()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const char* TDodeCalendar::DayName(int column) {
    return DayNames[column];
}

// Comparing whole days means that a date with a different time on the same day neither repaints
// nor signals.
void TDodeCalendar::SetDate(TDateTime date) {
    const TDateTime day = DateOf(date);
    if (day == FDate)
        return;
    FDate = day;
    update();
    emit OnChange();
}

// The day is clamped to the target month's length: 31 January moved to February gives the 28th or
// 29th. When TryEncodeDate refuses the date, the selection stays as it is.
void TDodeCalendar::MoveToMonth(int year, int month) {
    const TDateParts parts = DecodeDate(FDate);
    TDateTime moved;
    if (TryEncodeDate(year, month, std::min(parts.Day, DaysInMonth(year, month)), moved))
        SetDate(moved);
}

void TDodeCalendar::MoveMonths(int count) {
    const TDateParts parts = DecodeDate(FDate);
    // Counts months from year 0 so that the step wraps across years. For January 2024 and -1:
    // 2024*12 + 0 - 1 = 24287, which gives year 2023 and month 11 + 1 = 12.
    const int index = parts.Year * 12 + (parts.Month - 1) + count;
    MoveToMonth(index / 12, index % 12 + 1);
}

void TDodeCalendar::MoveYears(int count) {
    const TDateParts parts = DecodeDate(FDate);
    // The year is range-checked here. A 29 February that lands in a non-leap year becomes the 28th
    // through the clamp in MoveToMonth.
    if (parts.Year + count >= 1 && parts.Year + count <= 9999)
        MoveToMonth(parts.Year + count, parts.Month);
}

void TDodeCalendar::SetTitleRowHeight(int height) {
    FTitleRowHeight = height;
    update();
}

void TDodeCalendar::SetWeekRowHeight(int height) {
    FWeekRowHeight = height;
    update();
}

TDateTime TDodeCalendar::FirstShownDay() const {
    const TDateParts parts = DecodeDate(FDate);
    // First goes back to the 1st of the month, then back a further DayOfWeek(first) - 1 days to
    // fill the leading cells.
    TDateTime first = FDate - (parts.Day - 1);
    return first - (DayOfWeek(first) - 1);
}

// Columns share the width inside the frame as evenly as whole pixels allow, each cell
// followed by its grid line (the last one by the right frame).
int TDodeCalendar::ColumnLeft(int column) const {
    // With width 198: 197 / 7 = 28, so column 1 starts at 29 and ColumnLeft(7) is 198, the full
    // width. The last cell therefore ends just before the right frame pixel.
    return Line + column * (width() - Line) / DaysPerWeek;
}

// Row 0 is the title row; week rows follow, each after its grid line.
int TDodeCalendar::RowTop(int row) const {
    if (row == 0)
        return Line;
    // With the default heights of 11 and 15, row 1 starts at 13, row 2 at 29 and each later row 16
    // pixels lower.
    return Line + FTitleRowHeight + Line + (row - 1) * (FWeekRowHeight + Line);
}

QRect TDodeCalendar::CellRect(int row, int column) const {
    const int left = ColumnLeft(column);
    const int right = ColumnLeft(column + 1) - Line;
    // The cell's width stops before the grid line, which belongs to the gap before the next
    // column.
    return QRect(left, RowTop(row), right - left, row == 0 ? FTitleRowHeight : FWeekRowHeight);
}

QRect TDodeCalendar::TitleRect(int column) const {
    return CellRect(0, column);
}

QRect TDodeCalendar::DayRect(TDateTime day) const {
    // Index is the day's offset into the 42 cells. Time is dropped first so that the difference is
    // a whole number of days.
    const int index = static_cast<int>(DateOf(day) - FirstShownDay());
    if (index < 0 || index >= DaysPerWeek * WeekRows)
        return {};
    return CellRect(1 + index / DaysPerWeek, index % DaysPerWeek);
}

// Scans all 42 cells in order. Points on grid lines, on the frame or in the title row hit no cell
// and give nullopt.
std::optional<TDateTime> TDodeCalendar::DayAt(QPoint point) const {
    const TDateTime first = FirstShownDay();
    for (int index = 0; index < DaysPerWeek * WeekRows; ++index)
        if (CellRect(1 + index / DaysPerWeek, index % DaysPerWeek).contains(point))
            return first + index;
    return std::nullopt;
}

QSize TDodeCalendar::sizeHint() const {
    // With the default heights: RowTop(6) = 93, plus 15 for the row and 1 for the bottom frame
    // gives 109.
    return {198, RowTop(WeekRows) + FWeekRowHeight + Line};
}

// The paint order matters: the background, then the title band, grid lines and frame, then the day
// names, then the days, and each today outline last so nothing covers it.
void TDodeCalendar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.color(QPalette::Base));

    const int gridBottom = RowTop(WeekRows) + FWeekRowHeight;
    painter.fillRect(QRect(Line, Line, width() - 2 * Line, FTitleRowHeight),
                     colors.color(QPalette::Button));
    painter.setPen(GridColor);
    // Vertical grid lines run through the week rows only, one pixel left of each column's start;
    // the title band has none.
    for (int column = 1; column < DaysPerWeek; ++column)
        painter.drawLine(ColumnLeft(column) - Line, RowTop(1), ColumnLeft(column) - Line,
                         gridBottom);
    for (int row = 2; row <= WeekRows; ++row)
        painter.drawLine(Line, RowTop(row) - Line, width() - 2 * Line, RowTop(row) - Line);
    painter.setPen(FrameColor);
    // The frame line between the title row and the first week row is drawn darker than the grid.
    painter.drawLine(Line, RowTop(1) - Line, width() - 2 * Line, RowTop(1) - Line);
    painter.drawRect(0, 0, width() - 1, gridBottom);

    painter.setFont(SmallFont(font(), FTitleRowHeight - 2, false));
    painter.setPen(colors.color(QPalette::ButtonText));
    for (int column = 0; column < DaysPerWeek; ++column)
        painter.drawText(TitleRect(column), Qt::AlignCenter, DayNames[column]);

    const QFont dayFont = SmallFont(font(), FWeekRowHeight - 4, false);
    const int shownMonth = DecodeDate(FDate).Month;
    const TDateTime today = Clock::Today();
    const TDateTime first = FirstShownDay();
    // Each cell is bold and highlighted when it holds the selection, using the inactive highlight
    // once the grid loses focus. Days of the neighbouring months are drawn grey.
    for (int index = 0; index < DaysPerWeek * WeekRows; ++index) {
        const TDateTime day = first + index;
        const QRect cell = DayRect(day);
        const TDateParts parts = DecodeDate(day);
        const bool selected = day == FDate;
        QFont cellFont = dayFont;
        cellFont.setBold(selected);
        painter.setFont(cellFont);
        if (selected) {
            painter.fillRect(cell, colors.color(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                                QPalette::Highlight));
            painter.setPen(colors.color(QPalette::HighlightedText));
        } else {
            painter.setPen(parts.Month == shownMonth ? colors.color(QPalette::Text)
                                                     : OtherMonthColor);
        }
        painter.drawText(cell, Qt::AlignCenter, QString::number(parts.Day));
        if (day == today) {
            painter.setPen(TodayColor);
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }
}

void TDodeCalendar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Clicks outside the day cells change nothing.
    if (const std::optional<TDateTime> day = DayAt(event->position().toPoint()))
        SetDate(*day);
}

void TDodeCalendar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends a press before the double-click, so this SetDate usually changes nothing and
    // OnChange is not sent twice.
    if (const std::optional<TDateTime> day = DayAt(event->position().toPoint())) {
        SetDate(*day);
        emit OnDblClick();
    }
}

void TDodeCalendar::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    const TDateParts parts = DecodeDate(FDate);
    // The arrow keys move by a day or a week and may cross into another month. Page keys move a
    // month, or a year with Ctrl. Home and End go to the first and last day of the month.
    switch (event->key()) {
    case Qt::Key_Left:
        SetDate(FDate - 1);
        break;
    case Qt::Key_Right:
        SetDate(FDate + 1);
        break;
    case Qt::Key_Up:
        SetDate(FDate - DaysPerWeek);
        break;
    case Qt::Key_Down:
        SetDate(FDate + DaysPerWeek);
        break;
    case Qt::Key_PageUp:
        control ? MoveYears(-1) : MoveMonths(-1);
        break;
    case Qt::Key_PageDown:
        control ? MoveYears(1) : MoveMonths(1);
        break;
    case Qt::Key_Home:
        SetDate(FDate - (parts.Day - 1));
        break;
    case Qt::Key_End:
        SetDate(FDate + (DaysInMonth(parts.Year, parts.Month) - parts.Day));
        break;
    default:
        // Keys not handled here go to QWidget, so a parent can still see them; only the handled
        // keys are accepted.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}
