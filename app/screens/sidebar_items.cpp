/*
 * Holds the sidebar's entries and finds the label of a section. An entry keeps only a key and a
 * fallback, so its text is looked up at each call and nothing here has to be refreshed when the
 * language changes. Section titles come from the same entries, which ties the order of the list to
 * the section numbers.
 */
#include "app/screens/sidebar_items.h"

#include "app/services/app_localizations.h"

QString SidebarItem::text() const {
    // Labels hold accents, as in "Équipe", and need UTF-8 decoding; the keys are plain ASCII.
    return AppLocalizations::text(QString::fromLatin1(key), QString::fromUtf8(label));
}

const std::array<SidebarItem, 13>& sidebarItems() {
    static const std::array<SidebarItem, 13> items{{
        {MaterialIcon::dashboard, "nav_dashboard", "Dashboard"},
        {MaterialIcon::calendarMonth, "nav_agenda", "Agenda"},
        {MaterialIcon::eventNote, "nav_appointments", "Rendez-vous"},
        {MaterialIcon::store, "nav_salon", "Salon"},
        {MaterialIcon::designServices, "nav_services", "Services & Packs"},
        {MaterialIcon::group, "nav_team", "Équipe"},
        {MaterialIcon::peopleOutline, "nav_clients", "Mes clients"},
        {MaterialIcon::accountBalanceWallet, "nav_finances", "Finances"},
        {MaterialIcon::inventory2, "nav_inventory", "Stock"},
        {MaterialIcon::localOffer, "nav_promotions", "Promotions"},
        {MaterialIcon::storefront, "nav_boutique", "Boutique"},
        {MaterialIcon::chatBubbleOutline, "nav_messages", "Messages"},
        {MaterialIcon::barChart, "nav_statistics", "Statistiques"},
    }};
    return items;
}

const SidebarItem paymentsItem{MaterialIcon::creditCard, "nav_payments", "Paiements"};
const SidebarItem settingsItem{MaterialIcon::settings, "nav_settings", "Paramètres"};
const SidebarItem logoutItem{MaterialIcon::logout, "nav_logout", "Déconnexion"};

QString sectionTitle(int section) {
    if (section == kSettingsSection) return settingsItem.text();
    if (section == kPaymentsSection) return paymentsItem.text();
    // Sections 13 and 14 are handled above, so 0 to 12 remain; at() throws for other numbers,
    // negative ones included.
    return sidebarItems().at(static_cast<size_t>(section)).text();
}
