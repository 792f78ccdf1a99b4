#pragma once

#include <QColor>

// The fixed colours of the application's look. The generated colour scheme (color_scheme.h)
// serves the toolkit's own controls; these are the brand and text colours that screens name.
struct AppColors {
    // Brand greens, from the seed to the darkest shade used for selected states.
    static constexpr QColor seed{0x6A, 0x9B, 0x5C};
    static constexpr QColor brand{0x55, 0x81, 0x48};
    static constexpr QColor brandDeep{0x44, 0x68, 0x38};
    static constexpr QColor brandPale{0xE4, 0xEF, 0xE0};
    static constexpr QColor brandTint{0xF3, 0xF8, 0xF1};
    // Dark green of text drawn on pale green (avatar initials).
    static constexpr QColor brandInk{0x2F, 0x4A, 0x27};

    static constexpr QColor pageBackground{0xF8, 0xFA, 0xFC};
    static constexpr QColor card{0xFF, 0xFF, 0xFF};

    // Text and lines (cool greys that sit well on the page background).
    static constexpr QColor textStrong{0x0F, 0x17, 0x2A};
    static constexpr QColor text{0x1E, 0x29, 0x3B};
    static constexpr QColor textSecondary{0x64, 0x74, 0x8B};
    static constexpr QColor textMuted{0x94, 0xA3, 0xB8};
    static constexpr QColor border{0xE2, 0xE8, 0xF0};
    static constexpr QColor borderStrong{0xCB, 0xD5, 0xE1};
    static constexpr QColor hover{0xF1, 0xF5, 0xF9};

    // Colours that carry a meaning, for floating messages, badges and buttons.
    static constexpr QColor success{0x16, 0xA3, 0x4A};
    static constexpr QColor danger{0xDC, 0x26, 0x26};
    static constexpr QColor warning{0xEA, 0x58, 0x0C};
    static constexpr QColor info{0x25, 0x63, 0xEB};
    // WhatsApp's own green, for its buttons.
    static constexpr QColor whatsapp{0x25, 0xD3, 0x66};
    // The default floating message: a dark, neutral bar.
    static constexpr QColor messageDefault{0x1E, 0x29, 0x3B};

    // A colour at the given opacity (0..1), for tinted backgrounds.
    static QColor withAlpha(QColor c, double opacity) {
        c.setAlphaF(static_cast<float>(opacity));
        return c;
    }
};
