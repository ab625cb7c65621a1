#pragma once
// A month grid: a title row with the day names, Sunday first, and six week rows. The
// selected day is the control's date; the grid always shows the month that holds it,
// with the neighbouring months' days greyed in the leading and trailing cells.
#include "platform/DateTime.h"

#include <QWidget>
#include <optional>

class TDodeCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TDodeCalendar(QWidget* parent = nullptr);

    // The selected day, without time.
    TDateTime Date() const { return FDate; }
    // Selects the day of date (its time dropped) and shows its month.
    void SetDate(TDateTime date);
    // Steps a whole number of months or years; the day of the month is kept, or is the
    // last day of a shorter target month. Steps beyond years 1 to 9999 are ignored.
    void MoveMonths(int count);
    void MoveYears(int count);

    int TitleRowHeight() const { return FTitleRowHeight; }
    void SetTitleRowHeight(int height);
    int WeekRowHeight() const { return FWeekRowHeight; }
    void SetWeekRowHeight(int height);

    static constexpr int DaysPerWeek = 7;
    static constexpr int WeekRows = 6;
    // "Sun" to "Sat".
    static const char* DayName(int column);
    // The first day in the grid: the Sunday on or before the first of the shown month.
    TDateTime FirstShownDay() const;
    // The cell of a day of the grid; an empty rectangle for a day the grid does not show.
    QRect DayRect(TDateTime day) const;
    QRect TitleRect(int column) const;
    std::optional<TDateTime> DayAt(QPoint point) const;

    QSize sizeHint() const override;

signals:
    // The selected day changed, whatever moved it.
    void OnChange();
    // A day was double-clicked; it is the selected day by then.
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int ColumnLeft(int column) const;
    int RowTop(int row) const;
    QRect CellRect(int row, int column) const;
    void MoveToMonth(int year, int month);

    TDateTime FDate;
    int FTitleRowHeight = 11;
    int FWeekRowHeight = 15;
};
