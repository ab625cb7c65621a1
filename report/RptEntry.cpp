/*
 * Builds the report entry dialog in code and wires its controls. Choosing a range item fills both
 * date fields through RangeClick, and editing a date clears the item through SDateChange;
 * FSettingRange keeps the two from undoing each other. Preview and Print check the typed dates and
 * hand them to the attendance report. Export asks for a file name and writes the usage export with
 * the query prepared in the constructor. The range, preview, print and export handlers all run
 * through RunHandler.
 */
#include "RptEntry.h"

#include "AttendanceReportView.h"
#include "ButtonGlyphs.h"
#include "DateDrop.h"
#include "UsageExport.h"
#include "config/DateHelpers.h"
#include "config/Warning.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/RegionalSettings.h"
#include "platform/RememberedFolders.h"
#include "platform/UserInterface.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>

namespace {

constexpr int ClientWidth = 345;
constexpr int ClientHeight = 320;

const char InvalidRangeWarning[] =
    "Both the from date and the to date must be entered and the to date must be equal to "
    "or greater then the from date.";

// "MS Sans Serif" at 8, 10 and 12 points is 11, 13 and 16 pixels high at 96 dpi.
QFont DialogFont(int points, bool bold) {
    TFontSpec font;
    font.Name = "MS Sans Serif";
    font.Size = points;
    font.Bold = bold;
    return MakeQFont(font);
}

QLabel* MakeLabel(QWidget* parent, const char* text, const QRect& place, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* text, const QRect& place,
                        const QIcon& icon = {}) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    // A focused button does not become the default one that Enter presses.
    button->setAutoDefault(false);
    if (!icon.isNull()) {
        button->setIcon(icon);
        button->setIconSize(QSize(16, 16));
    }
    return button;
}

std::string DateText(TDateTime date) {
    return FormatDateTime(Regional().ShortDateFormat, date);
}

} // namespace

TfrmRptEntry::TfrmRptEntry(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle("Change Report Name");
    setFixedSize(ClientWidth, ClientHeight);
    setFont(DialogFont(8, false));
    QPalette face = palette();
    // The window's background takes the colour of the button face.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    CreateControls();
    // The statement is set once here; each export only sets its two parameters and runs the query
    // again.
    PrepareUsageExportQuery(qryExport);
    // With no primary screen, the window stays where the platform put it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmRptEntry::CreateControls() {
    const QFont bold = DialogFont(8, true);
    Label1 = MakeLabel(this, "Vitalstep Usage Report", {45, 11, 243, 20}, DialogFont(12, true));
    lblTitle = MakeLabel(this, "Select the date range for the Usage report.", {18, 44, 295, 16},
                         DialogFont(10, true));

    Range = new QGroupBox("Report Range", this);
    Range->setGeometry(12, 68, 321, 97);
    Range->setFont(bold);
    FRangeButtons = new QButtonGroup(this);
    // Two columns, filled top to bottom: the first three items on the left.
    constexpr int rows = 3;
    // With a bold font 11 pixels high, columnWidth is (321 - 10) / 2 = 155, itemArea is 97 - 11 -
    // 5 = 81, itemHeight is 27 and top is 12, so item 4 sits at x 163, y 39.
    const int columnWidth = (Range->width() - 10) / 2;
    const int itemArea = Range->height() - QFontMetrics(bold).height() - 5;
    const int itemHeight = itemArea / rows;
    // Half of the pixels left over by the division go above the first row, so the rows sit centred
    // in the box.
    const int top = QFontMetrics(bold).height() + 1 + (itemArea % rows) / 2;
    for (int i = 0; i < RangeItemCount; ++i) {
        RangeItems[i] = new QRadioButton(RangeCaptions[i], Range);
        RangeItems[i]->setFont(bold);
        RangeItems[i]->setGeometry(8 + (i / rows) * columnWidth, top + (i % rows) * itemHeight,
                                   columnWidth, itemHeight);
        // Each button's id is its item index, so checkedId gives RangeItemIndex directly.
        FRangeButtons->addButton(RangeItems[i], i);
    }
    // idToggled fires for the button turned off as well as for the one turned on. Acting only on
    // the checked one runs RangeClick once per change, and clearing the choice runs nothing.
    connect(FRangeButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RunHandler([this] { RangeClick(); });
    });

    Label2 = MakeLabel(this, "From Date", {12, 184, 59, 13}, bold);
    SDate = new TtlsDateDropDown(this);
    SDate->setGeometry(75, 180, 97, 21);
    Label3 = MakeLabel(this, "To Date", {182, 184, 47, 13}, bold);
    EDate = new TtlsDateDropDown(this);
    EDate->setGeometry(236, 180, 97, 21);
    for (TtlsDateDropDown* date : {SDate, EDate}) {
        // The fields' first date; the dialog shows today's range when it opens.
        date->SetValue(35772.0);
        // Both fields report to SDateChange, so editing either one drops the named range.
        connect(date, &TComboEditDlg::OnChange, this, [this] { SDateChange(); });
    }

    btnPreview = MakeButton(this, "Preview", {7, 280, 75, 25}, PreviewGlyph());
    btnPrint = MakeButton(this, "Print", {87, 280, 75, 25}, PrintGlyph());
    BitBtn1 = MakeButton(this, "Export", {175, 280, 75, 25}, ExportGlyph());
    btnCancel = MakeButton(this, "Cancel", {263, 280, 75, 25});
    connect(btnPreview, &QPushButton::clicked, this,
            [this] { RunHandler([this] { btnPreviewClick(); }); });
    connect(btnPrint, &QPushButton::clicked, this,
            [this] { RunHandler([this] { btnPrintClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { RunHandler([this] { BitBtn1Click(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape goes through the Cancel button's click, so it closes the dialog in the same way.
    connect(escape, &QShortcut::activated, btnCancel, &QPushButton::click);

    QWidget* tabOrder[] = {btnPreview,    btnPrint,      btnCancel,     RangeItems[0],
                           RangeItems[1], RangeItems[2], RangeItems[3], RangeItems[4],
                           RangeItems[5], SDate,         EDate,         BitBtn1};
    // Each control is chained after the one before it. Export comes last, though it sits between
    // Print and Cancel on screen.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    const std::pair<QWidget*, const char*> names[] = {
        {Label1, "Label1"},   {lblTitle, "lblTitle"},     {Range, "Range"},
        {Label2, "Label2"},   {SDate, "SDate"},           {Label3, "Label3"},
        {EDate, "EDate"},     {btnPreview, "btnPreview"}, {btnPrint, "btnPrint"},
        {BitBtn1, "BitBtn1"}, {btnCancel, "btnCancel"}};
    for (const auto& [control, name] : names)
        control->setObjectName(name);
}

int TfrmRptEntry::RangeItemIndex() const {
    return FRangeButtons->checkedId();
}

void TfrmRptEntry::SetRangeItemIndex(int index) {
    // Choosing the item already chosen returns here and so raises no RangeClick.
    if (index == RangeItemIndex())
        return;
    if (index < 0 || index >= RangeItemCount) {
        // An exclusive group cannot be emptied while it stays exclusive.
        FRangeButtons->setExclusive(false);
        FRangeButtons->checkedButton()->setChecked(false);
        FRangeButtons->setExclusive(true);
        return;
    }
    // In the exclusive group this unchecks the previous item and emits idToggled, which runs
    // RangeClick as a user's click would.
    RangeItems[index]->setChecked(true);
}

void TfrmRptEntry::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Window-system shows (restoring from minimized) are not the dialog being shown.
    if (!event->spontaneous())
        FormShow();
}

void TfrmRptEntry::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The dialog is freed when closed; for the main window that ends the run.
    deleteLater();
}

void TfrmRptEntry::FormShow() {
    const std::string today = DateText(Clock::Today());
    SDate->SetText(today);
    EDate->SetText(today);
    // The two date writes go through SDateChange and clear the item, so the item is chosen last.
    // Each show, even with Today already chosen, then runs RangeClick, and the fields end as
    // Today's range: today to tomorrow.
    SetRangeItemIndex(riToday);
}

void TfrmRptEntry::RangeClick() {
    const int item = RangeItemIndex();
    // With no item chosen, the fields are left as they are.
    if (item < 0)
        return;
    const TUsageRange range = RangeDates(static_cast<TRangeItem>(item), Clock::Today());
    // The flag is set only around the two writes, so a later edit by the user clears the item
    // again.
    FSettingRange = true;
    SDate->SetText(DateText(range.From));
    EDate->SetText(DateText(range.To));
    FSettingRange = false;
}

void TfrmRptEntry::SDateChange() {
    // A date typed or picked no longer follows a named range.
    if (!FSettingRange)
        SetRangeItemIndex(-1);
}

void TfrmRptEntry::btnPreviewClick() {
    RunUsageReport(false);
}

void TfrmRptEntry::btnPrintClick() {
    RunUsageReport(true);
}

void TfrmRptEntry::BitBtn1Click() {
    TSaveFileRequest SaveDialog;
    SaveDialog.Title = "Save As";
    SaveDialog.FileName = "Export.txt";
    // An existing file of that name is replaced without a question.
    SaveDialog.PromptOverwrite = false;
    const std::optional<TSaveFileAnswer> answer = AskSaveFileIn("Export", SaveDialog);
    // A dismissed dialog gives no answer, and nothing is exported.
    if (!answer)
        return;
    // Whatever the fields hold is exported: an empty or unreadable date counts as 0.
    WriteUsageExport(qryExport, SDate->Value(), EDate->Value(), answer->FileName);
    ShowInformation("Export Finished.");
}

void TfrmRptEntry::btnCancelClick() {
    close();
}

void TfrmRptEntry::RunUsageReport(bool print) {
    const TDateTime from = ParseDate(SDate->Text());
    // A date of 0 is taken as an empty or unreadable field and refused; the export path does not
    // make this check.
    if (from == 0) {
        ShowWarning(InvalidRangeWarning);
        return;
    }
    const TDateTime to = ParseDate(EDate->Text());
    // Equal dates pass; only a to-date before the from-date is refused.
    if (to == 0 || to < from) {
        ShowWarning(InvalidRangeWarning);
        return;
    }
    // print chooses printing over the preview.
    ShowAttendanceReport(this, print, from, to);
}
