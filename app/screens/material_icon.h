#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// Glyphs of the bundled Material Icons font, by their code points in that font.
enum class MaterialIcon : char16_t {
    accountBalanceWallet = 0xe850,
    barChart = 0xe26b,
    calendarMonth = 0xebcc,
    calendarToday = 0xe935,
    chatBubbleOutline = 0xe0cb,
    checkCircle = 0xe86c,
    creditCard = 0xe870,
    dashboard = 0xe871,
    designServices = 0xf10a,
    errorOutline = 0xe001,
    eventNote = 0xe616,
    group = 0xe7ef,
    insights = 0xf092,
    inventory2 = 0xe1a1,
    localOffer = 0xe54e,
    lockOutline = 0xe899,
    logout = 0xe9ba,
    mailOutline = 0xe0e1,
    peopleOutline = 0xe7fc,
    person = 0xe7fd,
    settings = 0xe8b8,
    smartphone = 0xe32c,
    store = 0xe8d1,
    storefront = 0xea12,
    systemUpdate = 0xe62a,
    visibility = 0xe8f4,
    visibilityOff = 0xe8f5,
};

// The glyph drawn in one colour on a transparent square of size device-independent pixels.
QPixmap materialPixmap(MaterialIcon icon, const QColor& colour, int size, qreal devicePixelRatio = 2.0);
QIcon materialIcon(MaterialIcon icon, const QColor& colour, int size = 24);
