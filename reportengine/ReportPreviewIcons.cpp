#include "ReportPreviewIcons.h"

// Resources of a static library are registered by hand, once, before first use.
static void RegisterPreviewIcons() {
    Q_INIT_RESOURCE(preview_icons);
}

QIcon PreviewIcon(const QString& name) {
    static const bool registered = (RegisterPreviewIcons(), true);
    (void)registered;
    return QIcon::fromTheme(name, QIcon(":/reportengine/icons/" + name + ".svg"));
}
