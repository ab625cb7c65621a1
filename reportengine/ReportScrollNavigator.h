#pragma once
// Wheel and arrow keys over the preview's page, as document viewers move: they scroll
// within the page, and at its bottom (or top) go on to the next (or previous) page.
// Ctrl with the wheel zooms.
#include <QObject>
#include <functional>

class QScrollArea;

struct TPageMoves {
    std::function<bool()> NextPage;  // false when there is none
    std::function<bool()> PriorPage; // false when there is none
    std::function<void()> ZoomIn;
    std::function<void()> ZoomOut;
};

class TReportScrollNavigator : public QObject {
    Q_OBJECT
public:
    // Watches the scroll area and its viewport; lives as the area's child.
    TReportScrollNavigator(QScrollArea* area, TPageMoves moves);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Goes to the next (forward) or prior page when the page is scrolled to that end;
    // true when it did.
    bool TurnAtEnd(bool forward);
    QScrollArea* FArea;
    // Kept from the start: the filter also sees the events of the area's destruction,
    // when the area may no longer be asked for its viewport.
    QObject* FViewport;
    TPageMoves FMoves;
};
