#pragma once

class QPushButton;

// Keeps a wide push button's icon beside its text. Under the application style sheet a button
// wider than its content draws a right-to-left text (Arabic) against its far edge and the icon
// in the middle; centred, both stay together in every language. It sets the button's own style
// sheet.
void keepIconWithText(QPushButton* button);
// The same declaration, for a button whose own style sheet says more: added to its rule.
inline constexpr char kIconWithTextRule[] = "text-align: center;";
