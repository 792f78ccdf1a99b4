#pragma once

#include <QWidget>

class QLabel;

// The view of a section whose screen is not part of the program yet: the section's title, plainly.
class SectionPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit SectionPlaceholder(int section, QWidget* parent = nullptr);
    QString title() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    int m_section;
    QLabel* m_title;
};
