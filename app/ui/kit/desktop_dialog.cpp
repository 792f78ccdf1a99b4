/*
 * Assembles the card that surrounds a dialog's content and reports how tall it wants to be at a
 * given width. The two factory functions at the end build the same frame, one with a close button
 * when it gets a callback, the other with a footer. DialogOverlay becomes the frame's parent, asks
 * it for a height and caps it. When the body changes, the frame's event filter sets that measuring
 * off again.
 */
#include "app/ui/kit/desktop_dialog.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/line_icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the sides of the title bar, the body and the footer, so that their edges line up.
constexpr int kBodySpacing = 24;

// The frame is as tall as its title bar, its whole body and its footer, so the overlay can give
// it that height, or 85 % of the window with the body scrolling. Without onClose there is no close
// button; a footer stays under the scrolling body.
class DialogFrame : public CardFrame {
public:
    DialogFrame(const QString& title, QWidget* body, std::function<void()> onClose, QWidget* footer = nullptr)
        : CardFrame(CardStyle{.radius = 16}), m_footer(footer) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        m_titleBar = new QWidget;
        auto* titleRow = new QHBoxLayout(m_titleBar);
        // Same margin on both sides: layouts mirror their items but not their margins.
        titleRow->setContentsMargins(kBodySpacing, 14, kBodySpacing, 14);
        titleRow->setSpacing(12);
        auto* titleLabel =
            makeLabel(title, AppFonts::text(18, QFont::DemiBold), AppColors::textStrong, QStringLiteral("dialogTitle"));
        titleLabel->setWordWrap(true);
        titleRow->addWidget(titleLabel, 1);

        if (onClose) {
            // m_close stays null when there is no onClose; event() tests for that.
            auto* close = m_close = new QToolButton;
            close->setObjectName(QStringLiteral("dialogCloseButton"));
            close->setIcon(lineIcon(LineGlyph::Close, AppColors::textSecondary, 22));
            close->setIconSize(QSize(22, 22));
            close->setFixedSize(32, 32);
            close->setCursor(Qt::PointingHandCursor);
            close->setAutoRaise(true);
            close->setStyleSheet(
                QStringLiteral("QToolButton { border: none; border-radius: 16px; background: transparent; }"
                               "QToolButton:hover { background: %1; }")
                    .arg(AppColors::hover.name()));
            // The button is also the context object, so the callback and whatever it captured go
            // away with the button.
            QObject::connect(close, &QToolButton::clicked, close, std::move(onClose));
            titleRow->addWidget(close, 0, Qt::AlignTop);
        }
        column->addWidget(m_titleBar);

        auto* separator = new QFrame;
        separator->setFixedHeight(1);
        separator->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
        column->addWidget(separator);

        m_content = new QWidget;
        m_content->setObjectName(QStringLiteral("dialogBody"));
        auto* contentLayout = new QVBoxLayout(m_content);
        contentLayout->setContentsMargins(kBodySpacing, kBodySpacing, kBodySpacing, kBodySpacing);
        // A null body is accepted and leaves just the margins.
        if (body) contentLayout->addWidget(body);
        // The scroll area stops the content's layout requests from reaching the frame, so the
        // frame has to watch the content itself.
        m_content->installEventFilter(this);

        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("dialogScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(m_content);
        // Nothing square may paint over the card's rounded corners.
        scroll->viewport()->setAutoFillBackground(false);
        m_content->setAutoFillBackground(false);
        column->addWidget(scroll, 1);
        if (m_footer) {
            auto* footerHolder = new QWidget;
            auto* footerLayout = new QVBoxLayout(footerHolder);
            footerLayout->setContentsMargins(kBodySpacing, 0, kBodySpacing, 18);
            footerLayout->addWidget(m_footer);
            // From here on m_footer means the holder, so heightForWidth counts the 18 below the
            // buttons as well.
            m_footer = footerHolder;
            column->addWidget(footerHolder);
        }
    }

    bool hasHeightForWidth() const override { return true; }
    // Measures the content widget and not the scroll area, whose own size hint is bounded and
    // would hide how much the body needs. The 1 is the separator: a title bar of 50, a body of 300
    // and a footer of 54 give 405. The title wraps, so a narrower card can be taller.
    int heightForWidth(int width) const override {
        const int title = m_titleBar->hasHeightForWidth() ? m_titleBar->heightForWidth(width)
                                                          : m_titleBar->sizeHint().height();
        const int body = m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                                        : m_content->sizeHint().height();
        const int footer = m_footer ? m_footer->sizeHint().height() : 0;
        return title + 1 + body + footer;
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    // The frame is built before it has an overlay; setCard gives it its parent later, and
    // ParentChange is the moment the overlay can first be reached. Under another kind of parent
    // the cast gives null and nothing is connected.
    bool event(QEvent* event) override {
        // The close button is out of use while the dialog writes.
        if (event->type() == QEvent::ParentChange && m_close)
            if (auto* overlay = qobject_cast<DialogOverlay*>(parentWidget()))
                connect(overlay, &DialogOverlay::writingChanged, m_close, [close = m_close](bool writing) {
                    close->setEnabled(!writing);
                });
        return CardFrame::event(event);
    }
    // The overlay has no layout of its own, so updateGeometry() posts it a LayoutRequest, which
    // DialogOverlay::event answers with relayout().
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The body's content changed size: let the overlay size the card again.
        if (watched == m_content && event->type() == QEvent::LayoutRequest) updateGeometry();
        return CardFrame::eventFilter(watched, event);
    }

private:
    QToolButton* m_close = nullptr;
    QWidget* m_titleBar;
    QWidget* m_content;
    // Null when the dialog has no footer.
    QWidget* m_footer;
};

}  // namespace

QWidget* makeDialogFrame(const QString& title, QWidget* body, std::function<void()> onClose) {
    return new DialogFrame(title, body, std::move(onClose));
}

// The empty function leaves out the close button, so the footer's buttons have to close the dialog
// through its handle.
QWidget* makePlainDialogFrame(const QString& title, QWidget* body, QWidget* footer) {
    return new DialogFrame(title, body, {}, footer);
}
