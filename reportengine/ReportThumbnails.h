#pragma once
// The preview's side panel: a small picture of every page. A picture is drawn only when
// its row comes into view, and kept for a while, so a 2,000-page report opens the panel
// at once. A click goes to the page; the page shown is marked.
#include "ReportDocument.h"

#include <QAbstractListModel>
#include <QCache>
#include <QListView>
#include <QPixmap>

class TThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    // width: the pictures' width in pixels.
    explicit TThumbnailModel(int width, QObject* parent = nullptr);

    // The document must outlive its display; nullptr shows nothing.
    void SetDocument(const TReportDocument* document);
    QSize PictureSize() const;
    // How many pictures were drawn so far: only the rows that were seen.
    int DrawnCount() const { return FDrawn; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QPixmap Picture(int row) const;

    const TReportDocument* FDocument = nullptr;
    int FWidth;
    mutable QCache<int, QPixmap> FPictures;
    mutable int FDrawn = 0;
};

class TReportThumbnails : public QListView {
    Q_OBJECT
public:
    explicit TReportThumbnails(QWidget* parent = nullptr);

    void SetDocument(const TReportDocument* document);
    // Marks the page shown (0 for the first) and scrolls it into view.
    void SetCurrentPage(int page);
    const TThumbnailModel& Model() const { return FModel; }

signals:
    void PageChosen(int page);

private:
    TThumbnailModel FModel;
};
