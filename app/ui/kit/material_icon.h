/*
 * Names the glyphs of an icon font and declares the functions that draw them as pixmaps or icons.
 * An entry's value is the character itself: materialPixmap casts it to one UTF-16 unit and draws
 * it as text. A value must therefore match the bundled font and fit in 16 bits.
 */
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// Glyphs of the bundled Material Icons font, by their code points in that font.
enum class MaterialIcon : char16_t {
    // Entries are in alphabetical order. Their numeric order means nothing, and the values have
    // gaps, so they can't serve as indexes.
    accountBalanceWallet = 0xe850,
    add = 0xe145,
    arrowDownward = 0xe5db,
    arrowUpward = 0xe5d8,
    autoAwesome = 0xe65f,
    barChart = 0xe26b,
    bolt = 0xea0b,
    calendarMonth = 0xebcc,
    calendarToday = 0xe935,
    cancel = 0xe5c9,
    cardGiftcard = 0xe8f6,
    chatBubbleOutline = 0xe0cb,
    checkCircle = 0xe86c,
    chevronRight = 0xe5cc,
    close = 0xe5cd,
    contentCut = 0xe14e,
    creditCard = 0xe870,
    dashboard = 0xe871,
    deleteOutline = 0xe92e,
    designServices = 0xf10a,
    edit = 0xe3c9,
    errorOutline = 0xe001,
    eventNote = 0xe616,
    group = 0xe7ef,
    groups = 0xf233,
    insights = 0xf092,
    inventory2 = 0xe1a1,
    keyboardArrowDown = 0xe313,
    keyboardArrowUp = 0xe316,
    leaderboard = 0xf20c,
    localFireDepartment = 0xef55,
    localOffer = 0xe54e,
    localShipping = 0xe558,
    lockOutline = 0xe899,
    logout = 0xe9ba,
    mailOutline = 0xe0e1,
    payments = 0xef63,
    peopleOutline = 0xe7fc,
    person = 0xe7fd,
    photoLibrary = 0xe413,
    replay = 0xe042,
    rocketLaunch = 0xeb9b,
    schedule = 0xe8b5,
    settings = 0xe8b8,
    shoppingBag = 0xf1cc,
    smartphone = 0xe32c,
    starOutline = 0xf06f,
    store = 0xe8d1,
    storefront = 0xea12,
    systemUpdate = 0xe62a,
    today = 0xe8df,
    trendingUp = 0xe8e5,
    tune = 0xe429,
    visibility = 0xe8f4,
    visibilityOff = 0xe8f5,
};

// The glyph drawn in one colour on a transparent square of size device-independent pixels.
QPixmap materialPixmap(MaterialIcon icon, const QColor& colour, int size, qreal devicePixelRatio = 2.0);
// The icon holds one pixmap, drawn at the default ratio of 2: size 24 gives 48 by 48 physical
// pixels.
QIcon materialIcon(MaterialIcon icon, const QColor& colour, int size = 24);
