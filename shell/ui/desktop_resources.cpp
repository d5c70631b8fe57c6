#include "shell/ui/desktop_resources.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE declares the registration function in the namespace it is
// used in, and the resource compiler defines it in the global one.
static void initResourceFile() {
    Q_INIT_RESOURCE(desktop_resources);
}

namespace qm {

void initDesktopResources() {
    initResourceFile();
}

QIcon applicationIcon() {
    QIcon icon;
    for (int n : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/quillmark/quillmark-%1.png").arg(n), QSize(n, n));
    icon.addFile(QStringLiteral(":/quillmark/quillmark.svg"));
    return icon;
}

QPixmap loadPicture(const char* name, int size) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/quillmark/%1.svg").arg(QLatin1String(name)));
    QPainter painter(&pixmap);
    svg.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace qm
