/*
 * Replaces the button's own style sheet with the centring rule.
 */
#include "app/ui/kit/icon_text_button.h"

#include <QPushButton>

void keepIconWithText(QPushButton* button) { button->setStyleSheet(QLatin1String(kIconWithTextRule)); }
