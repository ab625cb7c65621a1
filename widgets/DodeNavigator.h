#pragma once
// The navigator bar of a month grid: previous year, previous month, the today text (a
// click on it selects today), next month, next year. It keeps no date of its own.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

class TDodeCalendar;

class TDodeNavigator : public QWidget {
    Q_OBJECT
public:
    enum class TNavButton { PriorYear, PriorMonth, Today, NextMonth, NextYear };

    explicit TDodeNavigator(QWidget* parent = nullptr);

    TDodeCalendar* Calendar() const { return FCalendar; }
    void SetCalendar(TDodeCalendar* calendar);

    const std::string& TodayText() const { return FTodayText; }
    void SetTodayText(const std::string& text);
    // The colour of the part under the mouse.
    QColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(const QColor& color);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show) { FShowHint = show; }

    QRect ButtonRect(TNavButton button) const;
    // Does what the button stands for to the bound grid.
    void Press(TNavButton button);

    QSize sizeHint() const override { return {145, 21}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<TNavButton> ButtonAt(QPoint point) const;
    void PaintArrows(QPainter& painter, const QRect& area, bool back, int count) const;

    QPointer<TDodeCalendar> FCalendar;
    std::string FTodayText = "Today";
    QColor FHighlightColor = Qt::blue;
    bool FShowHint = true;
    std::optional<TNavButton> FHot;
    std::optional<TNavButton> FDown;
};
