#include "app/ui/kit/stat_card.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/icon_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

StatCard::StatCard(const QString& title, const QString& value, const QIcon& icon, const QColor& colour,
                   const std::optional<QString>& subtitle, QWidget* parent)
    : CardFrame(CardStyle{.radius = 12, .shadowOpacity = 0.04, .shadowBlur = 8, .shadowOffsetY = 2}, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(16);
    row->addWidget(new IconBadge(icon, colour, 24, 12, 10), 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_title = makeLabel(title, AppFonts::text(13), AppColors::textSecondary, QStringLiteral("statTitle"));
    m_value = makeLabel(value, AppFonts::text(24, QFont::Bold), AppColors::textStrong, QStringLiteral("statValue"));
    column->addWidget(m_title);
    column->addWidget(m_value);
    if (subtitle) {
        m_subtitle = makeLabel(*subtitle, AppFonts::text(12), AppColors::textMuted, QStringLiteral("statSubtitle"));
        column->addWidget(m_subtitle);
    }
    row->addLayout(column, 1);
}

QString StatCard::title() const { return m_title->text(); }

QString StatCard::value() const { return m_value->text(); }

std::optional<QString> StatCard::subtitle() const {
    return m_subtitle ? std::optional<QString>(m_subtitle->text()) : std::nullopt;
}
