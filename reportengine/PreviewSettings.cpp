/*
 * Loads and stores the preview's window geometry, zoom and thumbnail choice in the user's settings
 * file, keeping the zoom mode as its name.
 */
#include "PreviewSettings.h"

#include "platform/UserConfig.h"

#include <QSettings>

namespace {

// FitPage, and any value outside the listed cases, gives "FitPage".
const char* ModeName(TPreviewZoom mode) {
    switch (mode) {
    case TPreviewZoom::FitWidth:
        return "FitWidth";
    case TPreviewZoom::Percent:
        return "Percent";
    case TPreviewZoom::FitPage:
        break;
    }
    return "FitPage";
}

// An absent or unknown name gives no mode, so the report's own zoom applies.
std::optional<TPreviewZoom> ModeFromName(const QString& name) {
    for (const TPreviewZoom mode :
         {TPreviewZoom::FitPage, TPreviewZoom::FitWidth, TPreviewZoom::Percent})
        if (name == ModeName(mode))
            return mode;
    return std::nullopt;
}

} // namespace

TPreviewSettings TPreviewSettings::Load() {
    const QSettings file(UserSettingsFile(), QSettings::IniFormat);
    TPreviewSettings settings;
    settings.Geometry = file.value("Preview/Geometry").toByteArray();
    settings.ZoomMode = ModeFromName(file.value("Preview/ZoomMode").toString());
    bool valid = false;
    const double zoom = file.value("Preview/Zoom").toDouble(&valid);
    // A missing, unreadable, zero or negative zoom leaves the default of 1.0.
    if (valid && zoom > 0)
        settings.Zoom = zoom;
    settings.ThumbnailsShown = file.value("Preview/Thumbnails", false).toBool();
    return settings;
}

void TPreviewSettings::Save() const {
    QSettings file(UserSettingsFile(), QSettings::IniFormat);
    file.setValue("Preview/Geometry", Geometry);
    // When no mode is chosen, this key is not written.
    if (ZoomMode)
        file.setValue("Preview/ZoomMode", ModeName(*ZoomMode));
    file.setValue("Preview/Zoom", Zoom);
    file.setValue("Preview/Thumbnails", ThumbnailsShown);
}
