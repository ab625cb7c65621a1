#pragma once
// The report entry dialog, the tool's main window: the user picks the date range of the
// usage report from six named ranges or types the two dates, then previews, prints or
// exports the report. Closing it ends the run.
#include "UsageRange.h"
#include "database/Query.h"

#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TtlsDateDropDown;

class TfrmRptEntry : public QWidget {
    Q_OBJECT
public:
    // The items of Range, in order.
    using enum TRangeItem;
    static constexpr int RangeItemCount = ::RangeItemCount;

    explicit TfrmRptEntry(QWidget* parent = nullptr);

    // The chosen range item, -1 for none. Choosing a different item acts as the user's
    // click does; clearing the choice (-1) raises no click.
    int RangeItemIndex() const;
    void SetRangeItemIndex(int index);

    QLabel* Label1;
    QLabel* lblTitle;
    QGroupBox* Range;
    QRadioButton* RangeItems[RangeItemCount];
    QLabel* Label2;
    TtlsDateDropDown* SDate;
    QLabel* Label3;
    TtlsDateDropDown* EDate;
    QPushButton* btnPreview;
    QPushButton* btnPrint;
    QPushButton* BitBtn1;
    QPushButton* btnCancel;
    // The usage export's query, run again for each export.
    TQuery qryExport;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void FormShow();
    void RangeClick();
    void SDateChange();
    void btnPreviewClick();
    void btnPrintClick();
    void BitBtn1Click();
    void btnCancelClick();
    void RunUsageReport(bool print);

    QButtonGroup* FRangeButtons;
    // True while RangeClick writes the two dates, so those writes keep the range chosen.
    bool FSettingRange = false;
};
