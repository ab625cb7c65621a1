#pragma once
// The calendar popup of a date field: TDodePopup remembers a date and shows the small
// modal window TkcPopup, under the field it belongs to, for the user to pick a day.
#include "platform/DateTime.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>

class QToolButton;
class TDodeCalendar;
class TDodeNavigator;

class TkcPopup : public QDialog {
    Q_OBJECT
public:
    // The modal result of a popup closed without a pick.
    static constexpr int Cancelled = -1;

    explicit TkcPopup(QWidget* parent = nullptr);

    // The picked day; 0 until a day is picked.
    TDateTime PopupDate() const { return FPopupDate; }

    // Where the window goes, given the height of the window with its frame. It is asked
    // again when the window is first activated, as only then does the window manager's
    // frame count.
    void SetPlacement(std::function<QPoint(int frameHeight)> placement);

    TDodeCalendar* DodeCalendar1() const { return FDodeCalendar1; }
    TDodeNavigator* DodeNavigator1() const { return FDodeNavigator1; }
    QToolButton* SpeedButton1() const { return FSpeedButton1; }
    QToolButton* SpeedButton2() const { return FSpeedButton2; }

    // Every way of closing ends here; without a pick it is a cancel.
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DodeCalendar1Change();
    void DodeCalendar1DblClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Pick();
    void Place();

    TDodeCalendar* FDodeCalendar1;
    QToolButton* FSpeedButton1;
    TDodeNavigator* FDodeNavigator1;
    QToolButton* FSpeedButton2;
    TDateTime FPopupDate = 0;
    // Kept apart from PopupDate so that picking day 0 (30 December 1899) is still a pick.
    bool FPicked = false;
    std::function<QPoint(int)> FPlacement;
    bool FPlacedWithFrame = false;
};

class TDodePopup : public QObject {
    Q_OBJECT
public:
    // The lowest screen coordinate plus one, against which the window is kept on screen.
    using TScreenBottom = std::function<int(const QWidget& alignSource)>;

    explicit TDodePopup(QObject* owner = nullptr);

    const std::string& About() const { return FAbout; }
    void SetAbout(const std::string& about) { FAbout = about; }
    // The day the popup opens on and, after a pick, the picked day.
    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime date) { FDate = date; }
    // The control the window opens under; empty again once that control is destroyed.
    QWidget* AlignSource() const { return FAlignSource; }
    void SetAlignSource(QWidget* control) { FAlignSource = control; }
    // Whether the navigator bar shows its hints.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show) { FShowHint = show; }
    // By default the lower edge of the screen that shows the control.
    void SetScreenBottom(TScreenBottom screenBottom) { FScreenBottom = std::move(screenBottom); }

    // Shows the window modally. True when a day was picked, which Date then holds; false
    // otherwise, Date unchanged.
    bool Execute();

private:
    QPoint Placement(int windowHeight) const;

    std::string FAbout;
    TDateTime FDate;
    QPointer<QWidget> FAlignSource;
    bool FShowHint = true;
    TScreenBottom FScreenBottom;
};
