#pragma once

#include "app/core/models/message_model.h"
#include "app/ui/messages/bubble_state.h"

#include <QFont>
#include <QRect>
#include <QString>

// Where each part of one message's row goes in a row of a given width. The delegate sizes,
// paints and hit-tests rows with it, so that the three always agree. Rectangles are relative to
// the row's top left corner; an absent part has an empty rectangle.
struct BubbleLayout {
    static constexpr int kBubbleMaxWidth = 420;
    static constexpr int kCardMaxWidth = 500;
    // Pictures show in a box of one size, loaded or not, so that rows never change height
    // while the chat is read.
    static constexpr QSize kImageBox{250, 188};

    QRect bubble;  // the bubble, or the automatic reply's card
    QRect label;   // the automatic reply's label
    QRect image;
    QRect chip;
    QRect decision;
    QRect text;
    QRect time;
    QRect accept;
    QRect refuse;
    int height = 0;
    // How lines of text sit in their rectangle: centred in a card, else on the leading side.
    Qt::Alignment textAlignment = Qt::AlignLeft;

    static BubbleLayout of(const MessageModel& message, const BubbleState& state, int rowWidth,
                           Qt::LayoutDirection direction);

    // The fonts of a bubble's parts.
    static QFont textFont();
    static QFont timeFont();
    static QFont labelFont();     // the automatic reply's label, the request chip
    static QFont decisionFont();
    static QFont termsFont();
    static QFont buttonFont();

    // The texts of a bubble's parts, in the current language.
    static QString autoReplyText();
    static QString requestText();
    static QString decisionText(bool approved);
    static QString acceptText();
    static QString refuseText();
    static QString timeText(const MessageModel& message);
};
