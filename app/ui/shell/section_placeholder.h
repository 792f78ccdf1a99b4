#pragma once

#include "app/core/providers/shell_section.h"

#include <QWidget>

class QLabel;

// The view of a section whose screen is not part of the program yet: the section's title, plainly.
class SectionPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit SectionPlaceholder(ShellSection section, QWidget* parent = nullptr);
    QString title() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ShellSection m_section;
    QLabel* m_title;
};
