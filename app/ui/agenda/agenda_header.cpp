/*
 * Shows who each agenda column belongs to. setMembers keeps one avatar widget per member and sizes
 * the row to the columns, while the names are painted directly. Avatars and names both take their
 * place from cellRect, so avatars must be placed again whenever width or direction changes.
 */
#include "app/ui/agenda/agenda_header.h"

#include "app/ui/agenda/agenda_geometry.h"
#include "app/ui/agenda/agenda_palette.h"
#include "app/ui/kit/member_avatar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr double kAvatarRadius = 18;
constexpr double kAvatarOpacity = 0.6;
constexpr int kAvatarTop = 8;
constexpr int kNameTop = 50;
constexpr int kNamePadding = 8;

// The text before the first space, or the whole name when it has none.
QString firstWord(const QString& name) { return name.section(QLatin1Char(' '), 0, 0); }

}  // namespace

AgendaHeader::AgendaHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("agendaHeader"));
    setFont(AppFonts::text(12, QFont::DemiBold));
}

void AgendaHeader::setMembers(const QList<TeamMemberModel>& members, double columnWidth) {
    // Saves work when nothing changed; an empty team has no avatars and so goes through every
    // time.
    if (members == m_members && columnWidth == m_columnWidth && !m_avatars.isEmpty()) return;
    if (members != m_members) {
        qDeleteAll(m_avatars);
        m_avatars.clear();
        m_members = members;
        for (int column = 0; column < members.size(); ++column) {
            const TeamMemberModel& member = members.at(column);
            auto* avatar = new MemberAvatar(member.name(), member.photoUrl().value_or(QString()), kAvatarRadius,
                                            AppColors::withAlpha(agenda::columnColor(column), kAvatarOpacity), this);
            // Drags and clicks belong to the header, which scrolls the columns.
            avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A child added to a parent that is already visible stays hidden until it is shown.
            avatar->show();
            m_avatars << avatar;
        }
    }
    m_columnWidth = columnWidth;
    setFixedSize(qRound(columnWidth * std::max<qsizetype>(1, members.size())), agenda::kHeaderHeight);
    // Has to follow the resize, because right-to-left cells are measured from width().
    placeAvatars();
    update();
}

QStringList AgendaHeader::shownNames() const {
    QStringList names;
    for (const TeamMemberModel& member : m_members) names << firstWord(member.name());
    return names;
}

void AgendaHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) placeAvatars();
    QWidget::changeEvent(event);
}

QRect AgendaHeader::cellRect(int column) const {
    // Both edges are rounded, not the width, so neighbours meet without a gap: at 300.4 a column,
    // cell 0 is 0 to 300 and cell 1 is 300 to 601.
    const int left = qRound(column * m_columnWidth), right = qRound((column + 1) * m_columnWidth);
    const int x = layoutDirection() == Qt::LeftToRight ? left : width() - right;
    return QRect(x, 0, right - left, agenda::kHeaderHeight);
}

void AgendaHeader::placeAvatars() {
    for (int column = 0; column < m_avatars.size(); ++column) {
        QWidget* avatar = m_avatars.at(column);
        const QRect cell = cellRect(column);
        // QRect's centre falls half a pixel short for even widths, hence the + 1: in a cell 280
        // wide the centre is 139, and an avatar 36 wide lands at 122 with 122 free on either side.
        avatar->move(cell.center().x() - avatar->width() / 2 + 1, kAvatarTop);
    }
}

void AgendaHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::card);
    painter.setPen(AppColors::text);
    const QFontMetrics metrics(font());
    for (int column = 0; column < m_members.size(); ++column) {
        const QRect cell = cellRect(column).adjusted(kNamePadding, kNameTop, -kNamePadding, 0);
        const QString name = metrics.elidedText(firstWord(m_members.at(column).name()), Qt::ElideRight, cell.width());
        painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, name);
    }
}
