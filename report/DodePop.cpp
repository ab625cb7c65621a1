/*
 * Implements a date field's calendar popup. TDodePopup holds the date; Execute builds a TkcPopup
 * on the stack as a window of the field's window, sets its calendar to that date, gives it a
 * placement callback and runs it modally. The dialog's title follows the calendar's date. A
 * double-click, the check-mark button or Enter all call Pick, which records the day and sets
 * FPicked before accepting. The overridden done turns any close without FPicked into Cancelled.
 * The window is placed when the callback is set and again on its first activation.
 */
#include "DodePop.h"

#include "platform/Clock.h"
#include "widgets/DodeCalendar.h"
#include "widgets/DodeNavigator.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <limits>

namespace {

constexpr int GlyphSize = 16;

QIcon CheckMarkIcon() {
    QPixmap glyph(GlyphSize, GlyphSize);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x00, 0x80, 0x00), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(3, 8.5);
    tick.lineTo(6.5, 12);
    tick.lineTo(13, 4);
    painter.drawPath(tick);
    return QIcon(glyph);
}

QIcon CrossIcon() {
    QPixmap glyph(GlyphSize, GlyphSize);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xd0, 0x00, 0x00), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    return QIcon(glyph);
}

QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const QIcon& icon, const char* hint,
                             const QRect& place) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(GlyphSize, GlyphSize));
    button->setToolTip(hint);
    // NoFocus leaves the keyboard focus on the calendar when a button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(place);
    return button;
}

int ScreenBottomOf(const QWidget& control) {
    const QScreen* screen = control.screen();
    if (!screen)
        return std::numeric_limits<int>::max(); // no screen to leave: keep under the control
    const QRect area = screen->geometry();
    // This is one past the last row: a window whose top plus height equals this value still fits.
    return area.y() + area.height();
}

} // namespace

TkcPopup::TkcPopup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FDodeCalendar1(new TDodeCalendar(this)),
      FSpeedButton1(
          MakeSpeedButton(this, "SpeedButton1", CheckMarkIcon(), "Select Date", {2, 113, 23, 21})),
      FDodeNavigator1(new TDodeNavigator(this)),
      FSpeedButton2(MakeSpeedButton(this, "SpeedButton2", CrossIcon(), "Cancel Selection",
                                    {177, 112, 23, 22})) {
    setObjectName("KcPopup");
    // The child geometries below are fixed positions within this 202 x 136 area.
    setFixedSize(202, 136);

    FDodeCalendar1->setObjectName("DodeCalendar1");
    FDodeCalendar1->setGeometry(2, 1, 198, 110);
    FDodeCalendar1->SetTitleRowHeight(11);
    FDodeCalendar1->SetWeekRowHeight(15);

    FDodeNavigator1->setObjectName("DodeNavigator1");
    FDodeNavigator1->setGeometry(29, 113, 145, 21);
    FDodeNavigator1->SetCalendar(FDodeCalendar1);
    FDodeNavigator1->SetHighlightColor(Qt::blue);
    FDodeNavigator1->SetTodayText("Today");

    connect(FDodeCalendar1, &TDodeCalendar::OnChange, this, &TkcPopup::DodeCalendar1Change);
    connect(FDodeCalendar1, &TDodeCalendar::OnDblClick, this, &TkcPopup::DodeCalendar1DblClick);
    connect(FSpeedButton1, &QToolButton::clicked, this, &TkcPopup::SpeedButton1Click);
    connect(FSpeedButton2, &QToolButton::clicked, this, &TkcPopup::SpeedButton2Click);

    FDodeCalendar1->setFocus();
    DodeCalendar1Change();
}

void TkcPopup::DodeCalendar1Change() {
    setWindowTitle(QString::fromStdString(FormatDateTime("mmmm d, yyyy", FDodeCalendar1->Date())));
}

void TkcPopup::DodeCalendar1DblClick() {
    Pick();
}

void TkcPopup::SpeedButton1Click() {
    Pick();
}

void TkcPopup::SpeedButton2Click() {
    // Pick closes the window after any pick, so FPicked is still false here and done reports
    // Cancelled.
    done(Cancelled);
}

void TkcPopup::Pick() {
    FPopupDate = FDodeCalendar1->Date();
    // FPicked must be set before accept, because accept goes through done, which would otherwise
    // report Cancelled.
    FPicked = true;
    accept();
}

void TkcPopup::done(int result) {
    // Esc and the title-bar close button reach here through reject with Rejected (0), which
    // becomes Cancelled. So exec returns either Cancelled or, after a pick, Accepted.
    QDialog::done(FPicked ? result : Cancelled);
}

// Enter picks the selected day, as the check-mark button does, so the popup can be used
// from the keyboard alone; Esc closes it without a pick.
void TkcPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The event is accepted and handled here, so QDialog's own Enter handling does not also
        // run.
        event->accept();
        Pick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TkcPopup::SetPlacement(std::function<QPoint(int)> placement) {
    FPlacement = std::move(placement);
    // Placed at once, even though before the window is shown its frame height is only that of the
    // window itself.
    Place();
}

void TkcPopup::Place() {
    if (FPlacement)
        move(FPlacement(frameGeometry().height()));
}

void TkcPopup::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The title is refreshed here too, so a date set after construction, as Execute does
        // before exec, shows in the title.
        DodeCalendar1Change();
        // Only the first activation places the window again; later activations leave it where it
        // is.
        if (!FPlacedWithFrame) {
            FPlacedWithFrame = true;
            Place();
        }
    }
}

// FDate starts at today. The screen bottom defaults to ScreenBottomOf, which SetScreenBottom can
// replace.
TDodePopup::TDodePopup(QObject* owner)
    : QObject(owner), FDate(Clock::Today()), FScreenBottom(ScreenBottomOf) {}

// Directly under the control, left edges aligned; above it, two pixels clear, when the
// window would reach past the bottom of the screen.
QPoint TDodePopup::Placement(int windowHeight) const {
    const QWidget& control = *FAlignSource;
    const QWidget* parent = control.parentWidget();
    // control.geometry() is relative to the parent, so the parent's global origin turns it into
    // screen coordinates. A control with no parent uses its geometry as it stands.
    const QPoint origin = parent ? parent->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    const QRect place = control.geometry();
    int top = origin.y() + place.top() + place.height();
    if (top + windowHeight > FScreenBottom(control))
        top = origin.y() + place.top() - windowHeight - 2;
    return {origin.x() + place.left(), top};
}

bool TDodePopup::Execute() {
    // A window of the control's window, so that the window system keeps it above that
    // window and gives that window the keyboard back when it closes.
    TkcPopup window(FAlignSource ? FAlignSource->window() : nullptr);
    window.DodeCalendar1()->SetDate(FDate);
    window.DodeNavigator1()->SetShowHint(FShowHint);
    if (FAlignSource)
        window.SetPlacement([this, &window](int windowHeight) {
            // FAlignSource is checked again because the QPointer becomes empty if the field is
            // destroyed while the window is open. In that case the window stays where it is.
            return FAlignSource ? Placement(windowHeight) : window.pos();
        });
    // Only Cancelled means no pick, and done turns every close without a pick into it.
    if (window.exec() == TkcPopup::Cancelled)
        return false;
    // PopupDate is read while the window still exists; the window is destroyed when Execute
    // returns.
    FDate = window.PopupDate();
    return true;
}
