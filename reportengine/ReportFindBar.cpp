/*
 * Implements the find bar. Typing restarts a TReportPageSearch over the pages, and a zero-interval
 * timer keeps calling Continue, which steps the search in slices bounded by a time budget until it
 * is done. The first hit at or after the shown page is selected as soon as one exists. FindNext
 * and FindPrevious move on from the current hit, or from the shown page once the user has changed
 * page, and finish the search first when they need hits not yet found. FSearch, FCurrent and
 * FShownPage hold the shared state; CurrentHitChanged and HitsChanged tell the preview what to
 * redraw.
 */
#include "ReportFindBar.h"

#include "ReportPreviewIcons.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace {

// A turn of the event loop spends at most this long searching, so typing and painting
// go on between turns.
constexpr int TurnBudgetMs = 12;
// Pages searched per Step call; the time budget is checked only between calls, so a turn can
// overrun by one step.
constexpr int PagesPerStep = 16;
constexpr int NoticeMs = 2500;

QToolButton* BarButton(QWidget* parent, const QString& icon, const QString& text,
                       const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setIcon(PreviewIcon(icon));
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TReportFindBar::TReportFindBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(new QLabel("Find:", this));
    FField = new QLineEdit(this);
    FField->setClearButtonEnabled(true);
    FField->setPlaceholderText("Text on any page");
    FField->setMinimumWidth(fontMetrics().horizontalAdvance("x") * 28);
    // The bar filters the field's key presses, so Escape and Enter are handled before the line
    // edit sees them.
    FField->installEventFilter(this);
    layout->addWidget(FField);
    auto* previous = BarButton(this, "go-up", "Previous", "Previous match (Shift+F3)");
    auto* next = BarButton(this, "go-down", "Next", "Next match (F3, Enter)");
    layout->addWidget(previous);
    layout->addWidget(next);
    FStatus = new QLabel(this);
    FStatus->setMinimumWidth(fontMetrics().horizontalAdvance("8888 of 88888...") + 8);
    layout->addWidget(FStatus);
    FNotice = new QLabel(this);
    FNotice->setStyleSheet("color: palette(link);");
    layout->addWidget(FNotice, 1);
    auto* close = BarButton(this, "window-close", "Close", "Close the find bar (Escape)");
    layout->addWidget(close);

    connect(FField, &QLineEdit::textChanged, this, [this] { Restart(); });
    connect(previous, &QToolButton::clicked, this, [this] { FindPrevious(); });
    connect(next, &QToolButton::clicked, this, [this] { FindNext(); });
    connect(close, &QToolButton::clicked, this, [this] { Close(); });
    // With interval 0 the timer fires once per turn of the event loop, after pending events, so
    // searching alternates with typing and painting.
    FStepTimer.setInterval(0);
    connect(&FStepTimer, &QTimer::timeout, this, [this] { Continue(); });
    // A wrap notice clears itself after NoticeMs; a new notice restarts the countdown.
    FNoticeTimer.setSingleShot(true);
    FNoticeTimer.setInterval(NoticeMs);
    connect(&FNoticeTimer, &QTimer::timeout, FNotice, &QLabel::clear);
    hide();
}

TReportFindBar::~TReportFindBar() = default;

void TReportFindBar::SetPages(const std::vector<TReportPage>* pages) {
    FPages = pages;
    // New pages make the old hit indexes meaningless, so an open bar searches again; a hidden bar
    // waits for Open.
    if (isVisible())
        Restart();
}

void TReportFindBar::SetShownPage(int page) {
    FShownPage = page;
}

void TReportFindBar::Open() {
    const bool wasHidden = isHidden();
    show();
    FField->setFocus(Qt::ShortcutFocusReason);
    FField->selectAll();
    // Only a bar that was hidden restarts, so opening a visible bar keeps its hits and the current
    // one.
    if (wasHidden)
        Restart();
}

void TReportFindBar::Close() {
    FStepTimer.stop();
    // Without a search, HitsOnPage and CurrentHit return nothing, so the HitsChanged that follows
    // clears the marks.
    FSearch.reset();
    FCurrent = -1;
    hide();
    emit HitsChanged();
    emit Closed();
}

void TReportFindBar::Restart() {
    FStepTimer.stop();
    FSearch.reset();
    FCurrent = -1;
    FNotice->clear();
    // With an empty text or no pages FSearch stays null: the status is empty and there are no
    // marks.
    if (FPages && !FField->text().isEmpty()) {
        FSearch = std::make_unique<TReportPageSearch>(*FPages, FField->text());
        // The first slice runs at once, so a hit on an early page is selected before the event
        // loop turns again.
        Continue();
    }
    UpdateStatus();
    emit HitsChanged();
}

void TReportFindBar::Continue() {
    if (!FSearch)
        return;
    const int before = HitCount();
    QElapsedTimer turn;
    turn.start();
    // Step is called before the clock is read, so every call searches at least one slice; a true
    // result from Step ends the loop as done.
    while (!FSearch->Step(PagesPerStep) && turn.elapsed() < TurnBudgetMs) {
    }
    // The timer runs only while pages are left, so a finished search uses no further turns.
    if (FSearch->Finished())
        FStepTimer.stop();
    else if (!FStepTimer.isActive())
        FStepTimer.start();
    // Only while nothing is chosen, so later slices never move a hit the user has already reached.
    if (FCurrent < 0) {
        // The first hit from the page shown on; only past the last page does it wrap.
        const auto& hits = FSearch->Hits();
        const auto from = std::find_if(hits.begin(), hits.end(), [this](const TSearchHit& hit) {
            return hit.Page >= FShownPage;
        });
        // Hits before the shown page are used only after the whole report is searched and none
        // lies at or after it; for example, with page 5 shown and hits only on pages 2 and 3, the
        // hit on page 2 is selected when the search ends.
        if (from != hits.end())
            Select(static_cast<int>(from - hits.begin()), QString());
        else if (FSearch->Finished() && !hits.empty())
            Select(0, QString());
    }
    UpdateStatus();
    // HitsChanged goes out only when this slice added hits.
    if (HitCount() != before)
        emit HitsChanged();
}

void TReportFindBar::FinishSearch() {
    // Runs the rest of the search at once, without returning to the event loop, because the
    // callers need the complete hit list.
    while (FSearch && !FSearch->Step(PagesPerStep)) {
    }
    FStepTimer.stop();
    emit HitsChanged();
}

void TReportFindBar::FindNext() {
    if (!FSearch)
        return;
    int next = 0;
    // While the shown page is still the current hit's page, the next hit follows the current one;
    // otherwise it is searched for from the shown page.
    if (FCurrent >= 0 && Hit(FCurrent).Page == FShownPage) {
        next = FCurrent + 1;
    } else {
        // The user went to another page: the first hit from there.
        FinishSearch();
        const auto& hits = FSearch->Hits();
        next = static_cast<int>(
            std::find_if(hits.begin(), hits.end(),
                         [this](const TSearchHit& hit) { return hit.Page >= FShownPage; }) -
            hits.begin());
    }
    // Stepping past the hits found so far might only mean they are not found yet, so the search is
    // finished before wrapping; for example, index 10 with 10 hits found becomes a real hit if the
    // rest of the search finds 14.
    if (next >= HitCount())
        FinishSearch();
    if (HitCount() == 0)
        return UpdateStatus();
    if (next >= HitCount())
        Select(0, "Reached the end; continued from the first page");
    else
        Select(next, QString());
    UpdateStatus();
}

void TReportFindBar::FindPrevious() {
    if (!FSearch)
        return;
    // Going backwards can need the very last hit, so the whole search is finished first.
    FinishSearch();
    if (HitCount() == 0)
        return UpdateStatus();
    int previous = 0;
    if (FCurrent >= 0 && Hit(FCurrent).Page == FShownPage) {
        previous = FCurrent - 1;
    } else {
        const auto& hits = FSearch->Hits();
        // This is the index of the first hit past the shown page, minus one; for example, with
        // hits on pages 1, 4 and 7 and page 5 shown, it is 2 - 1 = 1, the hit on page 4.
        previous = static_cast<int>(std::find_if(hits.begin(), hits.end(),
                                                 [this](const TSearchHit& hit) {
                                                     return hit.Page > FShownPage;
                                                 }) -
                                    hits.begin()) -
                   1;
    }
    // -1 means no hit lies before, so the bar wraps to the last one.
    if (previous < 0)
        Select(HitCount() - 1, "Reached the start; continued from the last page");
    else
        Select(previous, QString());
    UpdateStatus();
}

void TReportFindBar::Select(int index, const QString& notice) {
    FCurrent = index;
    // Taking the hit's page as the shown page makes the next FindNext step on from this hit until
    // the preview reports another page.
    FShownPage = Hit(index).Page;
    FNotice->setText(notice);
    // An empty notice clears any old one; only a non-empty notice starts the timer that clears it.
    if (!notice.isEmpty())
        FNoticeTimer.start();
    emit CurrentHitChanged();
}

QString TReportFindBar::StatusText() const {
    if (!FSearch)
        return QString();
    if (FCurrent >= 0)
        return QString("%1 of %2%3")
            .arg(FCurrent + 1)
            .arg(HitCount())
            .arg(Searching() ? "..." : "");
    return Searching() ? QString("Searching...") : QString("No match");
}

QString TReportFindBar::NoticeText() const {
    return FNotice->text();
}

void TReportFindBar::UpdateStatus() {
    FStatus->setText(StatusText());
    // A text with no match shows in the field itself, as viewers do.
    const bool noMatch = FSearch && !Searching() && HitCount() == 0;
    FField->setStyleSheet(noMatch ? "QLineEdit { background: #ffd6d6; }" : QString());
}

std::vector<TSearchHit> TReportFindBar::HitsOnPage(int page) const {
    if (!FSearch)
        return {};
    const auto& hits = FSearch->Hits();
    // Hits are in page order, so equal_range on the page alone gives that page's run; the
    // comparison ignores the probe's other fields.
    const auto [first, last] =
        std::equal_range(hits.begin(), hits.end(), TSearchHit{page, 0, 0, 0},
                         [](const TSearchHit& a, const TSearchHit& b) { return a.Page < b.Page; });
    return {first, last};
}

std::optional<TSearchHit> TReportFindBar::CurrentHit() const {
    if (FCurrent < 0)
        return std::nullopt;
    return Hit(FCurrent);
}

bool TReportFindBar::eventFilter(QObject* watched, QEvent* event) {
    // Returning true for Escape and Enter keeps the line edit from handling them as well.
    if (watched == FField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                FindPrevious();
            else
                FindNext();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
