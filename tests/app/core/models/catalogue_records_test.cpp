/*
 * Checks the records of a salon's catalogue: services and packs wrapped around stored maps,
 * patches made to such maps, and the ranking of team members for a service. The wrappers are
 * lenient, so a value of an odd type falls back to a default instead of failing the read. An entry
 * is located in its list by comparing the whole map first and its name second. Ranking joins a
 * service's stored priority list with the team list, and a move turns the ranking as shown back
 * into a list of names to store.
 */
#include "app/core/models/map_patch.h"
#include "app/core/models/member_priority.h"
#include "app/core/models/service_entry.h"
#include "app/core/models/service_pack.h"

#include "support/value_printer.h"

#include <gtest/gtest.h>

using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

Map galleryChoice(Array items) { return {{"isGallery", true}, {"label", "Designs"}, {"galleryItems", std::move(items)}}; }
// Without a thumbnail the key is left out altogether, not stored as null or as an empty text.
Map item(const char* url, const char* thumb = nullptr) {
    Map m{{"url", url}};
    if (thumb) m["thumbnailUrl"] = thumb;
    return m;
}

// Each field is judged by itself, so one odd value costs only that field. A real duration is
// accepted as 45, unlike in an appointment, and a list keeps its texts while the number among them
// is skipped.
TEST(ServiceEntry, ReadsDefaultsForAbsentKeysAndOddTypes) {
    const ServiceEntry empty;
    EXPECT_EQ(empty.name(), "");
    EXPECT_EQ(empty.price(), 0.0);
    EXPECT_EQ(empty.duration(), 30);
    EXPECT_EQ(empty.paymentMode(), "none");
    EXPECT_FALSE(empty.paymentValue());
    EXPECT_FALSE(empty.isComplex());
    EXPECT_FALSE(empty.isClientOnly());

    // Another program wrote odd values: they read as absent instead of hiding the catalogue.
    const ServiceEntry odd(Map{{"name", 12}, {"title", "Coupe"}, {"price", "cher"}, {"duration", 45.0},
                               {"isComplex", "true"}, {"paymentMode", "fixed_above"}, {"paymentValue", 30},
                               {"assignedMembers", Array{"Sara", 3, "Lina"}}, {"visibleTo", nullptr}});
    EXPECT_EQ(odd.name(), "Coupe") << "the older title stands in for a name that is not a text";
    EXPECT_EQ(odd.price(), 0.0);
    EXPECT_EQ(odd.duration(), 45);
    EXPECT_FALSE(odd.isComplex()) << "only a stored true counts";
    EXPECT_EQ(odd.paymentMode(), "none") << "the older fixed_above reads as none";
    EXPECT_EQ(odd.paymentValue(), 30.0);
    EXPECT_EQ(odd.assignedMembers(), (QStringList{"Sara", "Lina"}));
    EXPECT_FALSE(odd.isClientOnly()) << "a null visibleTo is no client list";
    // A stored list of clients is what makes a service client-only.
    EXPECT_TRUE(ServiceEntry(Map{{"visibleTo", Array{"u1"}}}).isClientOnly());
}

// Images come in stored order, each url before its thumbnail. The third item has an empty url and
// adds just t3, and the fourth repeats the first and adds nothing. A choice with isGallery false
// is skipped along with its items, as are a step without choices and an entry that is no map.
TEST(ServiceEntry, ListsEveryGalleryImageOfItsOptionsOnce) {
    const Array options{
        Map{{"id", "s1"},
            {"choices", Array{Map{{"id", "c1"}, {"label", "Court"}},
                              galleryChoice({item("u1", "t1"), item("u2"), item("", "t3"), item("u1", "t1")}),
                              Map{{"isGallery", false}, {"galleryItems", Array{item("hidden")}}}}}},
        Map{{"id", "s2"}},
        Value("not a step"),
    };
    const ServiceEntry service(Map{{"isComplex", true}, {"options", options}});
    EXPECT_EQ(service.galleryUrls(), (QStringList{"u1", "t1", "u2", "t3"}));
}

TEST(ServiceEntry, FindsTheShownEntryByValueFirstThenByName) {
    const Map coupe{{"name", "Coupe"}, {"price", 100}};
    const Map coupeForOne{{"name", "Coupe"}, {"price", 80}, {"visibleTo", Array{"u1"}}};
    const QList<Map> services{Map{{"title", "Brushing"}}, coupe, coupeForOne};
    // A search by name alone would stop at index 1, the public service, and an edit would then hit
    // the wrong entry.
    EXPECT_EQ(findService(services, coupeForOne), 2) << "two services share the name: the one shown";
    // No stored map has the price 120, so the name decides and the first of the two namesakes is
    // taken.
    EXPECT_EQ(findService(services, Map{{"name", "Coupe"}, {"price", 120}}), 1) << "changed meanwhile: by name";
    EXPECT_EQ(findService(services, Map{{"name", "Soin"}}), -1);
    EXPECT_EQ(findServiceNamed(services, "Brushing"), 0) << "an older entry answers to its title";
}

// The flag tells whether client-only services count. Without it the category held by just such a
// service is missing; repeated, empty and absent categories are dropped either way.
TEST(ServiceEntry, CategoriesAreDistinctNonEmptyInOrderOfFirstAppearance) {
    const QList<Map> services{Map{{"category", "Ongles"}}, Map{{"category", "Coiffure"}}, Map{{"category", "Ongles"}},
                              Map{{"category", ""}}, Map{},
                              Map{{"category", "Personnalisé"}, {"visibleTo", Array{"u1"}}}};
    EXPECT_EQ(serviceCategoriesOf(services, false), (QStringList{"Ongles", "Coiffure"}));
    EXPECT_EQ(serviceCategoriesOf(services, true), (QStringList{"Ongles", "Coiffure", "Personnalisé"}));
}

// The discount is (original - price) / original in percent: 99.5 of 100 gives 0.5 and rounds to 1,
// while 99.6 gives 0.4 and rounds to 0. A pack dearer than its original comes out negative, as 100
// against 80 gives -25. A missing or zero original gives 0, which avoids a division by zero, and a
// missing or text price counts as 0, hence 100.
TEST(ServicePack, DiscountIsRoundedHalfAwayFromZeroAndNeedsAnOriginalPrice) {
    const struct {
        Value price;
        Value original;
        int discount;
    } cases[] = {{80, 100, 20},   {100, 80, -25},    {99.6, 100, 0},   {99, 100, 1},    {Value(), 100, 100},
                 {80, Value(), 0}, {80, 0, 0},       {99.5, 100, 1},   {"80", 100, 100}};
    for (const auto& c : cases) {
        Map map{{"name", "Pack"}};
        // A null in the table means that the key is not stored at all.
        if (!c.price.isNull()) map["price"] = c.price;
        if (!c.original.isNull()) map["originalPrice"] = c.original;
        EXPECT_EQ(ServicePack(map).discountPercent(), c.discount);
    }
}

TEST(ServicePack, IsFoundAgainByValueThenByName) {
    const QList<Map> packs{Map{{"name", "Mariée"}, {"price", 500}}, Map{{"name", "Détente"}, {"price", 300}}};
    EXPECT_EQ(findPack(packs, packs.at(1)), 1);
    // The price differs from the stored 500, so the match by value fails and the name finds the
    // pack.
    EXPECT_EQ(findPack(packs, Map{{"name", "Mariée"}, {"price", 450}}), 0);
    EXPECT_EQ(findPack(packs, Map{{"name", "Soleil"}}), -1);
}

// Steps collect in the patch and can be applied more than once. The second set of price replaces
// the first, and removing a key that is not there is harmless and does not count as a change.
TEST(MapPatch, SetsAndRemovesKeysAndTellsWhetherAnythingChanged) {
    Map stored{{"name", "Coupe"}, {"price", 100}, {"imageUrl", "x"}};
    MapPatch patch;
    patch.set("price", 100);
    patch.remove("absent");
    EXPECT_FALSE(patch.applyTo(stored)) << "the same values change nothing";
    patch.set("price", 120.0);
    patch.remove("imageUrl");
    EXPECT_TRUE(patch.applyTo(stored));
    EXPECT_EQ(stored, (Map{{"name", "Coupe"}, {"price", 120.0}}));
}

// An empty service list is meaningful: such a member is offered for every service.
TeamMemberModel member(const QString& id, const QString& name, QStringList services, bool active = true) {
    TeamMemberModel::Fields f;
    f.id = id;
    f.name = name;
    f.assignedServiceNames = std::move(services);
    f.isActive = active;
    return TeamMemberModel(f);
}

QStringList names(const QList<TeamMemberModel>& members) {
    QStringList out;
    for (const auto& m : members) out << m.name();
    return out;
}

// Members who are inactive or assigned only to other services are filtered out, so Dina and Fadwa
// appear in no result. Members not on the priority list follow those who are, in the order of the
// team.
TEST(MemberPriority, RanksListedMembersFirstThenTheOthersInTeamOrder) {
    // The team list comes ordered by name.
    const QList<TeamMemberModel> team{member("m1", "Amal", {"Coupe"}), member("m2", "Badia", {"Coupe"}),
                                      member("m3", "Chama", {}),  // no services assigned: does them all
                                      member("m4", "Dina", {"Coupe"}, false), member("m5", "Fadwa", {"Soin"}),
                                      member("m6", "Ghita", {"Coupe"})};
    // A null priority leaves the key out, which stands for a service that was never ranked.
    const auto ranked = [&](Value priority) {
        Map service{{"name", "Coupe"}};
        if (!priority.isNull()) service["memberPriority"] = priority;
        return names(rankedMembers(ServiceEntry(service), team));
    };
    EXPECT_EQ(ranked(Value()), (QStringList{"Amal", "Badia", "Chama", "Ghita"}));
    EXPECT_EQ(ranked(Array{"Ghita"}), (QStringList{"Ghita", "Amal", "Badia", "Chama"}));
    // Chama comes first, Dina is dropped as inactive, Badia follows and the second Chama is
    // ignored; Amal and Ghita then fill up in team order.
    EXPECT_EQ(ranked(Array{"Chama", "Dina", "Badia", "Chama"}), (QStringList{"Chama", "Badia", "Amal", "Ghita"}))
        << "inactive members are not shown; a name listed twice counts at its first place";
    EXPECT_EQ(ranked(Array{"m6", "Amal"}), (QStringList{"Ghita", "Amal", "Badia", "Chama"}))
        << "an id of older data counts for its member";
}

// The move works on the ranking as shown, not on the stored list. Here m3 is the inactive Chama
// and Gone matches nobody, which leaves Badia, then Amal; the offset -1 moves a member up and 1
// down. No value means there is nothing to store.
TEST(MemberPriority, AMoveStoresTheWholeShownRankingAsNames) {
    const QList<TeamMemberModel> team{member("m1", "Amal", {"Coupe"}), member("m2", "Badia", {"Coupe"}),
                                      member("m3", "Chama", {"Coupe"}, false)};
    const ServiceEntry service(Map{{"name", "Coupe"}, {"memberPriority", Array{"m3", "Badia", "Gone"}}});
    EXPECT_EQ(movedPriority(service, team, "Amal", -1), (QStringList{"Amal", "Badia"}))
        << "the inactive member and the former one leave the list, ids become names";
    EXPECT_EQ(movedPriority(service, team, "Badia", 1), (QStringList{"Amal", "Badia"}));
    EXPECT_EQ(movedPriority(service, team, "Badia", -1), std::nullopt) << "first cannot go up";
    EXPECT_EQ(movedPriority(service, team, "Amal", 1), std::nullopt) << "last cannot go down";
    EXPECT_EQ(movedPriority(service, team, "Chama", 1), std::nullopt) << "not shown";
}

}  // namespace
