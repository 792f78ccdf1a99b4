#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own logo (assets/logo/corvane.svg), drawn sharp at any size.
QPixmap appLogo(int size, qreal devicePixelRatio = 1.0);
// The logo at the sizes a window icon is shown at.
QIcon appLogoIcon();
