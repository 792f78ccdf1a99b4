/*
 * Shows the working copy of the option steps as a column of boxes and writes each input straight
 * back into it. The handlers hold positions, not references, so they fit only the arrangement they
 * were built for. Typing leaves positions alone and only calls a setter, while a structural change
 * is followed by rebuild(), which drops the boxes and creates them with fresh positions. The
 * editor keeps no texts of its own; what has been typed survives a rebuild because it is read from
 * the working copy.
 */
#include "app/ui/services/option_steps_editor.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QColor kGalleryTint{0x7C, 0x3A, 0xED};  // purple: a gallery of designs
constexpr QColor kCustomTint{0x16, 0xA3, 0x4A};   // green: a custom choice

QLabel* glyph(MaterialIcon icon, const QColor& colour, int size) {
    auto* label = new QLabel;
    label->setPixmap(materialPixmap(icon, colour, size));
    // The fixed size keeps the layout from stretching the icon's label when its neighbours grow.
    label->setFixedSize(size, size);
    return label;
}

// One modifier of a plain choice: its caption, then the icon, "± " and the whole number.
QWidget* modifierField(MaterialIcon icon, const QString& caption, const QString& text, const QString& objectName,
                       std::function<void(const QString&)> onChange) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(makeLabel(caption, AppFonts::text(11), AppColors::textSecondary));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(glyph(icon, AppColors::textSecondary, 18));
    row->addWidget(makeLabel(QStringLiteral("± "), AppFonts::text(13), AppColors::textSecondary));
    auto* field = new QLineEdit(text);
    field->setObjectName(objectName);
    // The hint only suggests a keyboard and does not restrict the input, so letters can still
    // reach the working copy.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textEdited fires for the user's typing and not for text set by code. With the field itself
    // as context, the connection ends when the field is deleted.
    QObject::connect(field, &QLineEdit::textEdited, field, std::move(onChange));
    row->addWidget(field, 1);
    column->addLayout(row);
    return holder;
}

}  // namespace

OptionStepsEditor::OptionStepsEditor(OptionSteps& steps, QString currencySymbol, async::Clock& clock, QWidget* parent)
    : QWidget(parent), m_steps(steps), m_currencySymbol(std::move(currencySymbol)), m_clock(clock) {
    setObjectName(QStringLiteral("optionStepsEditor"));
    m_boxes = new QVBoxLayout(this);
    m_boxes->setContentsMargins(0, 0, 0, 0);
    m_boxes->setSpacing(12);
    // Comes last because it needs the layout created above and the steps bound in the initialiser
    // list.
    rebuild();
}

// Must also be called after the steps are changed from outside, since the boxes do not follow the
// working copy by themselves.
void OptionStepsEditor::rebuild() {
    CatalogueLook::clear(m_boxes);
    for (int i = 0; i < m_steps.steps().size(); ++i) m_boxes->addWidget(stepBox(i));
}

QWidget* OptionStepsEditor::stepBox(int index) {
    // This reference serves only while the box is being built. The handlers below capture the
    // index instead, because a later change to the list could leave the reference dangling.
    const OptionSteps::Step& step = m_steps.steps().at(index);
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("stepBox"));
    // The id selector limits the border and background to the box; without it they would spread to
    // the widgets inside.
    box->setStyleSheet(QStringLiteral("#stepBox { border: 1px solid %1; border-radius: 10px; background: %2; }")
                           .arg(AppColors::border.name(), AppColors::pageBackground.name()));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // The number comes from the current position, index 0 showing 1, so moving or deleting a step
    // renumbers the rest on the next rebuild.
    auto* number = CatalogueLook::badge(QString::number(index + 1), Qt::white, AppColors::brand,
                                        QStringLiteral("stepNumber"));
    header->addWidget(number);
    auto* name = new QLineEdit(step.label);
    name->setObjectName(QStringLiteral("stepNameField"));
    name->setPlaceholderText(i18n::tr("salon_step_name"));
    name->setFont(AppFonts::text(14, QFont::DemiBold));
    name->setStyleSheet(QStringLiteral("QLineEdit, QLineEdit:focus { border: none; background: transparent; padding: 4px; }"));
    // No rebuild here: it would replace the field while the user types and lose the cursor and
    // focus.
    connect(name, &QLineEdit::textEdited, this, [this, index](const QString& text) { m_steps.setStepLabel(index, text); });
    header->addWidget(name, 1);
    const int count = int(m_steps.steps().size());
    const auto headerButton = [&](MaterialIcon icon, const QColor& colour, const char* tip, const QString& objectName,
                                  bool enabled, std::function<void()> act) {
        QToolButton* button = CatalogueLook::iconButton(icon, colour, i18n::tr(tip), objectName, 18);
        button->setEnabled(enabled);
        // The action is captured by copy because the local names of this function are gone by the
        // time of a click. It has to run before the rebuild, which draws from the changed steps.
        connect(button, &QToolButton::clicked, this, [this, act] {
            act();
            rebuild();
        });
        header->addWidget(button);
    };
    // The first step cannot go up and the last cannot go down: with three steps, index 2 gives 3 <
    // 3, so its down button is disabled.
    headerButton(MaterialIcon::keyboardArrowUp, AppColors::textSecondary, i18n::key("salon_step_up"), QStringLiteral("stepUp"),
                 index > 0, [this, index] { m_steps.moveStep(index, -1); });
    headerButton(MaterialIcon::keyboardArrowDown, AppColors::textSecondary, i18n::key("salon_step_down"),
                 QStringLiteral("stepDown"), index + 1 < count, [this, index] { m_steps.moveStep(index, 1); });
    // Deleting is enabled even for a single remaining step, so the list can become empty and the
    // editor then shows no boxes.
    headerButton(MaterialIcon::deleteOutline, AppColors::danger, i18n::key("common_delete"), QStringLiteral("removeStep"), true,
                 [this, index] { m_steps.removeStep(index); });
    column->addLayout(header);

    // The index counts the read-only choices too, so it is the same position that the setters of
    // the working copy expect.
    for (int c = 0; c < step.choices.size(); ++c) {
        const OptionSteps::Choice& choice = step.choices.at(c);
        column->addWidget(choice.kind == OptionSteps::ChoiceKind::plain ? plainChoice(index, c)
                                                                         : readOnlyChoice(choice));
    }

    auto* addChoice = new QPushButton(materialIcon(MaterialIcon::add, AppColors::brand, 18), i18n::tr("salon_add_choice"));
    addChoice->setObjectName(QStringLiteral("addChoiceButton"));
    setButtonVariant(addChoice, ButtonVariant::Text);
    addChoice->setCursor(Qt::PointingHandCursor);
    connect(addChoice, &QPushButton::clicked, this, [this, index] {
        // The clock is read at the click, not when the box is built, so each new choice gets the
        // time of its own creation.
        m_steps.addChoice(index, m_clock.now().toMSecsSinceEpoch());
        rebuild();
    });
    // The alignment keeps the button at its natural width on the leading side instead of
    // stretching it across the box.
    column->addWidget(addChoice, 0, Qt::AlignLeading);
    return box;
}

// Shows a gallery or custom choice without any field or handler; the lock at the end of the row
// marks it as fixed. It needs the choice only while it runs.
QWidget* OptionStepsEditor::readOnlyChoice(const OptionSteps::Choice& choice) {
    const bool gallery = choice.kind == OptionSteps::ChoiceKind::gallery;
    const QColor tint = gallery ? kGalleryTint : kCustomTint;
    auto* row = new QFrame;
    row->setObjectName(gallery ? QStringLiteral("galleryChoice") : QStringLiteral("customChoice"));
    // The selector is built from the object name, so the name has to be set first. The tint is
    // written with its alpha, which keeps the background at 8 percent.
    row->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 8px; }")
                           .arg(row->objectName(), AppColors::withAlpha(tint, 0.08).name(QColor::HexArgb)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(10);
    line->addWidget(glyph(gallery ? MaterialIcon::photoLibrary : MaterialIcon::localFireDepartment, tint, 20));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString fallback = gallery ? i18n::tr("salon_service_gallery_badge") : i18n::tr("salon_service_custom_choice");
    // A label of nothing but spaces counts as empty and gives way to the general title.
    const QString title = choice.label.trimmed().isEmpty() ? fallback : choice.label.trimmed();
    texts->addWidget(makeLabel(title, AppFonts::text(13, QFont::DemiBold), AppColors::text, QStringLiteral("choiceTitle")));
    const QString managed = i18n::tr("salon_service_managed_mobile");
    // A gallery also tells its size: with 4 designs the line reads as the gallery text, "(4)", a
    // dot and the note about the mobile app. A custom choice shows the note alone.
    const QString detail =
        gallery ? QStringLiteral("%1 (%2) · %3")
                      .arg(i18n::tr("salon_service_gallery_badge"))
                      .arg(OptionSteps::galleryCount(choice.map))
                      .arg(managed)
                : managed;
    texts->addWidget(makeLabel(detail, AppFonts::text(12), AppColors::textSecondary, QStringLiteral("choiceDetail")));
    line->addLayout(texts, 1);
    line->addWidget(glyph(MaterialIcon::lockOutline, AppColors::textMuted, 18));
    return row;
}

// Builds the editable row of one choice. Its handlers keep both the step and the choice position,
// which stay right until the next structural change.
QWidget* OptionStepsEditor::plainChoice(int step, int index) {
    const OptionSteps::Choice& choice = m_steps.steps().at(step).choices.at(index);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("plainChoice"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* name = new QLineEdit(choice.label);
    name->setObjectName(QStringLiteral("choiceNameField"));
    name->setPlaceholderText(i18n::tr("salon_choice_name"));
    connect(name, &QLineEdit::textEdited, this,
            [this, step, index](const QString& text) { m_steps.setChoiceLabel(step, index, text); });
    top->addWidget(name, 1);
    QToolButton* remove = CatalogueLook::iconButton(MaterialIcon::close, AppColors::textSecondary,
                                                    i18n::tr("common_delete"), QStringLiteral("removeChoice"), 18);
    // Removing choice 0 moves choice 1 to index 0, so the remaining rows need the rebuild to
    // address the right choice again.
    connect(remove, &QToolButton::clicked, this, [this, step, index] {
        m_steps.removeChoice(step, index);
        rebuild();
    });
    top->addWidget(remove);
    column->addLayout(top);

    auto* modifiers = new QHBoxLayout;
    modifiers->setSpacing(12);
    // The field starts with the working text rather than the stored number, so a half-typed
    // modifier survives a rebuild caused elsewhere in the editor.
    modifiers->addWidget(modifierField(MaterialIcon::payments,
                                       i18n::tr("common_price") + QStringLiteral(" (") + m_currencySymbol + u')',
                                       choice.priceText, QStringLiteral("priceModifierField"),
                                       [this, step, index](const QString& text) { m_steps.setPriceText(step, index, text); }),
                         1);
    modifiers->addWidget(modifierField(MaterialIcon::schedule, i18n::tr("salon_service_duration"), choice.durationText,
                                       QStringLiteral("durationModifierField"),
                                       [this, step, index](const QString& text) {
                                           // As with the price, the raw text is passed on, and an
                                           // invalid one shows up only when the edit is requested.
                                           m_steps.setDurationText(step, index, text);
                                       }),
                         1);
    column->addLayout(modifiers);
    return holder;
}
