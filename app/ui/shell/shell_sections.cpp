/*
 * Holds the table that gives each shell section its icon, title key and the function that builds
 * its screen. The shell calls the build function when a section is first selected, while titles
 * are translated on request, so the table itself never has to change with the language.
 */
#include "app/ui/shell/shell_sections.h"

#include "app/core/services/translate.h"
#include "app/ui/agenda/agenda_screen.h"
#include "app/ui/appointments/appointments_screen.h"
#include "app/ui/booking/booking_dialog.h"
#include "app/ui/clients/clients_screen.h"
#include "app/ui/dashboard/dashboard_screen.h"
#include "app/ui/finances/finances_screen.h"
#include "app/ui/payments/stripe_connect_screen.h"
#include "app/ui/messages/messages_screen.h"
#include "app/ui/promotions/promotions_screen.h"
#include "app/ui/salon/salon_screen.h"
#include "app/ui/services/services_packs_screen.h"
#include "app/ui/settings/settings_screen.h"
#include "app/ui/shop/boutique_screen.h"
#include "app/ui/statistics/statistics_screen.h"
#include "app/ui/stock/inventory_screen.h"
#include "app/ui/team/team_screen.h"

namespace {

template <class Screen>
QWidget* build(state::Container& container) {
    // Created without a parent; the shell supplies one when it adds the view to the section's
    // page.
    return new Screen(container);
}

// The appointment list's new-appointment button opens the booking dialog.
QWidget* appointmentsScreen(state::Container& container) {
    // This screen takes a second argument, so it cannot use the build template and has its own
    // function with the same signature.
    return new AppointmentsScreen(container, showBookingDialog);
}

}  // namespace

// Translates at the time of the call, so callers must ask again after a language change.
QString SectionEntry::title() const { return i18n::tr(titleKey); }

const std::array<SectionEntry, kSectionCount>& shellSections() {
    using S = ShellSection;
    // Built once, on the first call, and kept until the program ends, so references to its rows
    // stay valid. Rows are found by position and must follow the section numbers: settings is the
    // fourteenth row, so index 13 has to build SettingsScreen.
    static const std::array<SectionEntry, kSectionCount> sections{{
        {S::dashboard, MaterialIcon::dashboard, i18n::key("nav_dashboard"), build<DashboardScreen>},
        {S::agenda, MaterialIcon::calendarMonth, i18n::key("nav_agenda"), build<AgendaScreen>},
        {S::appointments, MaterialIcon::eventNote, i18n::key("nav_appointments"), appointmentsScreen},
        {S::salon, MaterialIcon::store, i18n::key("nav_salon"), build<SalonScreen>},
        {S::services, MaterialIcon::designServices, i18n::key("nav_services"), build<ServicesPacksScreen>},
        {S::team, MaterialIcon::group, i18n::key("nav_team"), build<TeamScreen>},
        {S::clients, MaterialIcon::peopleOutline, i18n::key("nav_clients"), build<ClientsScreen>},
        {S::finances, MaterialIcon::accountBalanceWallet, i18n::key("nav_finances"), build<FinancesScreen>},
        {S::stock, MaterialIcon::inventory2, i18n::key("nav_inventory"), build<InventoryScreen>},
        {S::promotions, MaterialIcon::localOffer, i18n::key("nav_promotions"), build<PromotionsScreen>},
        {S::shop, MaterialIcon::storefront, i18n::key("nav_boutique"), build<BoutiqueScreen>},
        {S::messages, MaterialIcon::chatBubbleOutline, i18n::key("nav_messages"), build<MessagesScreen>},
        {S::statistics, MaterialIcon::barChart, i18n::key("nav_statistics"), build<StatisticsScreen>},
        {S::settings, MaterialIcon::settings, i18n::key("nav_settings"), build<SettingsScreen>},
        {S::payments, MaterialIcon::creditCard, i18n::key("nav_payments"), build<StripeConnectScreen>},
    }};
    return sections;
}

const SectionEntry& sectionEntry(ShellSection section) {
    // The lookup does not compare the row's own section value; it relies on the table order. A
    // number outside the table makes at() throw std::out_of_range.
    return shellSections().at(static_cast<size_t>(sectionNumber(section)));
}
