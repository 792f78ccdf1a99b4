/*
 * Joins the sidebar to a stack of pages, one per section, and builds each section's view on first
 * use. Sidebar clicks and requests from desktopNavProvider both end in selectSection, which keeps
 * the stack, the sidebar mark and the visited set in step. The displayed owner name is refreshed
 * when the user or the active team member changes, and on a language change.
 */
#include "app/ui/shell/desktop_shell.h"

#include "app/core/providers/auth_providers.h"
#include "app/core/providers/desktop_nav_provider.h"
#include "app/core/providers/owner_display_name.h"
#include "app/ui/shell/shell_sections.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/shell/sign_out.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/confirm_dialog.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

DesktopShell::DesktopShell(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("desktopShell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_sidebar = new Sidebar([this](ShellSection section) { selectSection(sectionNumber(section)); },
                            [this] { async::detach(confirmSignOut(), QStringLiteral("Confirming the sign-out")); });
    m_stack = new QStackedWidget;
    // One empty page per section; a section's view moves into its page when first selected.
    for (int n = 0; n < kSectionCount; ++n) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        m_stack->addWidget(page);
    }
    row->addWidget(m_sidebar);
    row->addWidget(m_stack, 1);
    // Needs the sidebar and the pages to exist already. It also builds the first section's view
    // during construction.
    selectSection(0);

    // Only requests made while the shell is shown count: one written before it existed stays.
    m_watch.listen(desktopNavProvider, [this](const std::optional<int>& request) { applyNavRequest(request); });
    m_watch.listen(activeTeamMemberProvider, [this](const auto&) { showDisplayName(); });
    m_watch.listen(userModelProvider, [this](const auto&) { showDisplayName(); });
    showDisplayName();
}

void DesktopShell::selectSection(int section) {
    if (section < 0 || section >= kSectionCount) return;
    m_selected = section;
    m_visited.insert(section);
    // A reference to the array slot, so the assignment below stores the new view and the next
    // selection finds it instead of building another.
    QWidget*& view = m_views.at(static_cast<size_t>(section));
    if (!view) {
        view = shellSections().at(static_cast<size_t>(section)).build(m_container);
        // Adding the view to the page's layout makes the page its parent, which then owns it.
        m_stack->widget(section)->layout()->addWidget(view);
    }
    m_stack->setCurrentIndex(section);
    m_sidebar->setSelected(static_cast<ShellSection>(section));
}

void DesktopShell::applyNavRequest(const std::optional<int>& request) {
    // Outside 0..14 the request is ignored and left where it is.
    if (!request || *request < 0 || *request >= kSectionCount) return;
    selectSection(*request);
    // The request is cleared once applied. If clearing calls the listener again, the empty value
    // returns at the first check, so there is no loop.
    m_container.set(desktopNavProvider, std::nullopt);
}

void DesktopShell::showDisplayName() { m_sidebar->setDisplayName(ownerDisplayName(m_container)); }

QCoro::Task<> DesktopShell::confirmSignOut() {
    // The shell may be destroyed while the question is open, so it is checked before m_container
    // is used. An empty answer counts as a refusal, just like false.
    QPointer self(this);
    const QString title = i18n::tr("logout_title");
    const QString text = i18n::tr("logout_confirm");
    const QString cancel = i18n::tr("common_cancel");
    const QString confirm = i18n::tr("nav_logout");
    QCoro::Task<std::optional<bool>> question =
        showConfirmDialog(window(), title, text, cancel, confirm, /*destructive=*/true);
    const std::optional<bool> confirmed = co_await std::move(question);
    if (!self || confirmed != true) co_return;
    signOutOwner(m_container);
}

void DesktopShell::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) showDisplayName();
    QWidget::changeEvent(event);
}
