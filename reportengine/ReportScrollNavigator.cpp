/*
 * Turns the preview's scroll area into a page turner. The viewport's wheel events and the area's
 * key presses pass through one filter. It either consumes them for a page move or a zoom, or
 * returns false so the area scrolls as usual. Page moves and zoom come from the TPageMoves
 * callbacks, so the navigator holds no page state of its own.
 */
#include "ReportScrollNavigator.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

TReportScrollNavigator::TReportScrollNavigator(QScrollArea* area, TPageMoves moves)
    : QObject(area), FArea(area), FViewport(area->viewport()), FMoves(std::move(moves)) {
    // Wheel events reach the viewport and key presses reach the focused area, so both are watched.
    area->installEventFilter(this);
    FViewport->installEventFilter(this);
}

bool TReportScrollNavigator::TurnAtEnd(bool forward) {
    QScrollBar* bar = FArea->verticalScrollBar();
    if (forward) {
        if (bar->value() < bar->maximum() || !FMoves.NextPage())
            return false;
        // The new page starts at its top, as reading on would.
        bar->setValue(bar->minimum());
    } else {
        if (bar->value() > bar->minimum() || !FMoves.PriorPage())
            return false;
        // Going back upwards arrives at the previous page's foot.
        bar->setValue(bar->maximum());
    }
    return true;
}

bool TReportScrollNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FViewport && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        if (delta == 0)
            return false;
        if (wheel->modifiers() & Qt::ControlModifier) {
            delta > 0 ? FMoves.ZoomIn() : FMoves.ZoomOut();
            return true;
        }
        // A negative delta means scrolling down, hence forward; inside the page, false lets the
        // area scroll.
        return TurnAtEnd(delta < 0);
    }
    if (watched == FArea && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier but the keypad's leaves the key to the area.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Down:
            return TurnAtEnd(true);
        case Qt::Key_Up:
            return TurnAtEnd(false);
        case Qt::Key_Right:
        case Qt::Key_Left: {
            // Sideways means another page unless there is a wider sheet to scroll along.
            QScrollBar* bar = FArea->horizontalScrollBar();
            const bool forward = key->key() == Qt::Key_Right;
            if (forward ? bar->value() < bar->maximum() : bar->value() > bar->minimum())
                return false;
            return forward ? FMoves.NextPage() : FMoves.PriorPage();
        }
        default:
            return false;
        }
    }
    return false;
}
