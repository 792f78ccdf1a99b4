#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// A team member as a circle: the member's photo when a photo address is given, otherwise the
// initials of the name in dark green. A photo that fails to load leaves the plain circle.
class MemberAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor kDefaultBackground{0xE4, 0xEF, 0xE0};

    MemberAvatar(const QString& name, const QString& photoUrl, double radius,
                 const QColor& background = kDefaultBackground, QWidget* parent = nullptr);

    // What the circle shows as text: the initials, or nothing when it is for a photo.
    QString shownInitials() const;
    bool hasPhoto() const { return !m_photo.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QString initials(const QString& name);

    QString m_name;
    QString m_photoUrl;
    double m_radius;
    QColor m_background;
    QImage m_photo;
};
