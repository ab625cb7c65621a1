#pragma once
// The preview's find bar: finds a text on every page as the user types, and steps from
// hit to hit, wrapping at either end with a short notice. The search runs a few pages
// per turn of the event loop, so a very long report keeps the window responsive; the
// first hit is shown as soon as it is found and the count follows.
#include "ReportPageSearch.h"

#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

class TReportFindBar : public QWidget {
    Q_OBJECT
public:
    explicit TReportFindBar(QWidget* parent = nullptr);
    ~TReportFindBar() override;

    // The pages to search (they must outlive the search, or be replaced first).
    void SetPages(const std::vector<TReportPage>* pages);
    // The page on screen, 0 for the first: a new search starts from there, and the next
    // or previous hit is looked for from there once the user has moved to another page.
    void SetShownPage(int page);

    // Shows the bar with its text selected for typing over.
    void Open();
    void Close();
    void FindNext();
    void FindPrevious();

    QLineEdit* Field() const { return FField; }
    // "n of m", "No match", or how the search is going.
    QString StatusText() const;
    // The short notice after wrapping; empty when none is showing.
    QString NoticeText() const;
    bool Searching() const { return FSearch && !FSearch->Finished(); }
    // The hits found so far on one page (searched while the bar is open), in page order.
    std::vector<TSearchHit> HitsOnPage(int page) const;
    std::optional<TSearchHit> CurrentHit() const;

signals:
    // The user is at another hit: the preview shows it.
    void CurrentHitChanged();
    // Hits were added or dropped: the marks on the page shown may change.
    void HitsChanged();
    // The bar was closed: the focus goes back to the page.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restart();
    // One turn's share of the search, then the first hit once there is one to show.
    void Continue();
    void FinishSearch();
    void Select(int index, const QString& notice);
    void UpdateStatus();
    int HitCount() const { return FSearch ? static_cast<int>(FSearch->Hits().size()) : 0; }
    const TSearchHit& Hit(int index) const { return FSearch->Hits()[index]; }

    const std::vector<TReportPage>* FPages = nullptr;
    std::unique_ptr<TReportPageSearch> FSearch;
    int FShownPage = 0;
    int FCurrent = -1; // index in the hits; -1 while none is chosen
    QLineEdit* FField = nullptr;
    QLabel* FStatus = nullptr;
    QLabel* FNotice = nullptr;
    QTimer FStepTimer;
    QTimer FNoticeTimer;
};
