/*
 * Draws the side panel's page pictures on demand. The list view asks the model for a row's
 * decoration only when it lays out or paints that row. The model then paints the page into a white
 * image and keeps it in a cache keyed by row. Setting a document resets the model and the view's
 * icon size together, since the picture height follows the paper's proportions.
 */
#include "ReportThumbnails.h"

#include "ReportPagePainter.h"

#include <QImage>
#include <QPainter>

namespace {

constexpr int PictureWidth = 112;
// Enough pictures for several screens of scrolling back and forth, about 20 MB.
constexpr int KeptPictures = 300;

} // namespace

// The cache's limit counts pictures here, since each picture goes in with the default cost of one.
TThumbnailModel::TThumbnailModel(int width, QObject* parent)
    : QAbstractListModel(parent), FWidth(width), FPictures(KeptPictures) {}

void TThumbnailModel::SetDocument(const TReportDocument* document) {
    beginResetModel();
    FDocument = document;
    FPictures.clear();
    endResetModel();
}

QSize TThumbnailModel::PictureSize() const {
    if (!FDocument || FDocument->Info().PaperWidth <= 0)
        return {FWidth, FWidth * 11 / 8};
    // A 2100 by 2970 sheet at width 112 gives height 158.
    return {FWidth, FWidth * FDocument->Info().PaperHeight / FDocument->Info().PaperWidth};
}

int TThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !FDocument ? 0 : FDocument->PageCount();
}

QVariant TThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !FDocument || index.row() >= FDocument->PageCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(index.row() + 1);
    case Qt::ToolTipRole:
        return QString("Page %1").arg(index.row() + 1);
    case Qt::DecorationRole:
        return Picture(index.row());
    default:
        return {};
    }
}

QPixmap TThumbnailModel::Picture(int row) const {
    if (const QPixmap* kept = FPictures.object(row))
        return *kept;
    const QSize size = PictureSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale is pixels per engine unit, so the whole sheet width fills the picture.
    PaintReportPage(painter, FDocument->Pages()[row],
                    static_cast<double>(size.width()) / FDocument->Info().PaperWidth);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.end();
    auto* picture = new QPixmap(QPixmap::fromImage(image));
    ++FDrawn;
    // The cache owns the pixmap from here and drops the least recently used ones past its limit.
    FPictures.insert(row, picture);
    return *picture;
}

TReportThumbnails::TReportThumbnails(QWidget* parent) : QListView(parent), FModel(PictureWidth) {
    setModel(&FModel);
    // One row's size serves for all, so laying out the list draws no picture.
    setUniformItemSizes(true);
    setIconSize(FModel.PictureSize());
    // A column of pictures with their page numbers beneath.
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSpacing(4);
    setFixedWidth(PictureWidth + 44);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit PageChosen(index.row()); });
    // Activation as well as clicks, so the keyboard can choose a page too; rows are 0-based.
    connect(this, &QListView::activated, this,
            [this](const QModelIndex& index) { emit PageChosen(index.row()); });
}

void TReportThumbnails::SetDocument(const TReportDocument* document) {
    FModel.SetDocument(document);
    setIconSize(FModel.PictureSize());
}

void TReportThumbnails::SetCurrentPage(int page) {
    const QModelIndex index = FModel.index(page, 0);
    // A page outside the document, or no document, leaves the mark where it was.
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}
