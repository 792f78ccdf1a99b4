/*
 * Shows a section's title above empty space, reading the text from the section table and setting
 * it again when the language changes.
 */
#include "app/ui/shell/section_placeholder.h"

#include "app/ui/shell/shell_sections.h"
#include "app/ui/theme/style_roles.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

SectionPlaceholder::SectionPlaceholder(ShellSection section, QWidget* parent) : QWidget(parent), m_section(section) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 28);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    setTextRole(m_title, TextRole::Heading);
    column->addWidget(m_title);
    column->addStretch(1);
    retranslate();
}

QString SectionPlaceholder::title() const { return m_title->text(); }

// The title is looked up and translated on each call, so the constructor and the language change
// can share this method.
void SectionPlaceholder::retranslate() { m_title->setText(sectionEntry(m_section).title()); }

void SectionPlaceholder::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}
