#pragma once

#include "app/ui/theme/color_scheme.h"

#include <QPalette>
#include <QString>

class QApplication;

// The application's colour scheme, derived once from the brand seed colour.
const ColorScheme& appColorScheme();

QPalette appPalette(const ColorScheme& scheme);
QString appStyleSheet(const ColorScheme& scheme);

// Puts the whole application under its look: the Fusion style, the palette of the seed colour,
// the bundled fonts and one application style sheet. Called once at start-up, before any window.
void applyTheme(QApplication& app);
