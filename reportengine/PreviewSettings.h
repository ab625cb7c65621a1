#pragma once
// What the preview remembers for its user between runs: where its window was and how
// big, how the pages were zoomed, and whether the thumbnails were shown. Kept in the
// user's own settings file, never in the suite's shared ones.
#include "Report.h"

#include <QByteArray>
#include <optional>

struct TPreviewSettings {
    QByteArray Geometry;                  // the window's saved geometry; empty: none yet
    std::optional<TPreviewZoom> ZoomMode; // none: the report's own choice
    double Zoom = 1.0;                    // with ZoomMode Percent; 1.0 is real size
    bool ThumbnailsShown = false;

    static TPreviewSettings Load();
    void Save() const;
};
