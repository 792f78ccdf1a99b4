#pragma once

class QLabel;
class QPushButton;

// Named looks that the application style sheet gives to ordinary controls. A screen picks a
// role instead of writing colours and fonts of its own, so every screen looks the same.
enum class ButtonVariant {
    Outlined,  // white with a grey border (the default of every push button)
    Primary,   // filled brand green, white text
    Danger,    // filled red, white text (destructive confirmations)
    Text,      // no fill or border, brand-coloured text
};

enum class TextRole {
    Body,       // the application font
    Heading,    // page and card headings in the heading face
    Title,      // semi-bold dark text (dialog titles, card titles)
    Secondary,  // small grey text under a title
    Caption,    // smaller light grey text
};

void setButtonVariant(QPushButton* button, ButtonVariant variant);
void setTextRole(QLabel* label, TextRole role);
