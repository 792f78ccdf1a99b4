/*
 * Builds the widgets that the payments cards and forms have in common, so that their margins,
 * fonts and heights are set in one place; none is given a parent here, and the layout a caller
 * adds them to takes them over.
 */
#include "app/ui/payments/payments_look.h"

#include "app/ui/kit/directional_label.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace PaymentsLook {

// column must not be null: it receives the layout, which the frame owns, for the caller to fill.
CardFrame* card(const QString& objectName, QVBoxLayout** column) {
    auto* frame = new CardFrame(CardStyle{.radius = 12, .border = AppColors::border});
    frame->setObjectName(objectName);
    *column = new QVBoxLayout(frame);
    (*column)->setContentsMargins(20, 18, 20, 18);
    (*column)->setSpacing(12);
    return frame;
}

QLabel* title(const QString& objectName) {
    return makeLabel(QString(), AppFonts::text(16, QFont::DemiBold), AppColors::textStrong, objectName);
}

QLabel* explanation(const QString& objectName) {
    QLabel* label = makeLabel(QString(), AppFonts::text(13), AppColors::textSecondary, objectName);
    label->setWordWrap(true);
    return label;
}

// Adding caption and field to the layout makes holder their parent, so deleting holder deletes
// both.
QWidget* labelledField(QLabel* caption, QWidget* field) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    caption->setFont(AppFonts::text(13, QFont::Medium));
    column->addWidget(caption);
    column->addWidget(field);
    return holder;
}

QLineEdit* field(const QString& objectName, const QString& placeholder) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    edit->setMinimumHeight(40);
    return edit;
}

}  // namespace PaymentsLook
