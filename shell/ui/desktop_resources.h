#pragma once
// The program's pictures, compiled in. Static libraries do not register their
// resources by themselves, so the program and the tests call this first.

#include <QIcon>
#include <QPixmap>

namespace qm {

void initDesktopResources();

// The application and tray icon, with its rendered sizes.
QIcon applicationIcon();
// An SVG picture from the resources at exactly size x size device-independent
// pixels, sharp on high-density screens: "drop" or "key".
QPixmap loadPicture(const char* name, int size);

}  // namespace qm
