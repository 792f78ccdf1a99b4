// Messages: a dozen conversations with clients (automatic replies, pictures, custom requests
// pending, refused and approved) and a regular client's months of messages.
#include "tools/corvane-admin/demo_builder.h"

#include <algorithm>

namespace admin {

using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

const char* const kAutoReply =
    "Merci pour votre message ! Le salon vous répond du lundi au samedi, de 10h à 19h.";

}  // namespace

QString DemoBuilder::messagePicture(const QString& name, const QColor& from, const QColor& to) {
    return addFile("messages", name + QStringLiteral(".png"), demoPicture(from, to, 480, 6));
}

// The client must have a user id, as it forms the conversation's id and the sender of the client's
// messages. That id is the client and the salon joined, so a second call for the same client would
// write to the same conversation document.
void DemoBuilder::addConversation(const Client& client, const std::vector<DemoLine>& lines, QDateTime at) {
    const QString conversationId = client.id + "_" + salonId();
    const QString base = "conversations/" + conversationId;
    // Kept before the loop moves `at` on: the conversation opens at the given time, and its first
    // message follows some minutes later.
    const QDateTime createdAt = at;
    QString last;
    int unread = 0;
    for (const DemoLine& line : lines) {
        // Each message is timed from the one before, so the lines must be in order. With
        // hoursLater at 11 the gap is 11 hours and up to 59 minutes; with 0 it is 2 to 40 minutes.
        at = line.hoursLater ? at.addSecs(3600 * line.hoursLater + 60 * between(0, 59)) : at.addSecs(60 * between(2, 40));
        Map data{{"senderId", line.from == Sender::client  ? client.id
                              : line.from == Sender::owner ? m_ownerUid
                                                           : "bot_" + salonId()},
                 {"text", QString::fromUtf8(line.text)},
                 {"sentAt", demoStamp(at)},
                 {"type", line.request ? "custom_request" : "text"}};
        if (line.from == Sender::bot) data["isAutoReply"] = true;
        if (!line.image.isEmpty()) data["imageUrl"] = line.image;
        if (line.request) data["customRequestStatus"] = line.request;
        // Only an approved request carries the agreed price, duration and name; pending and
        // rejected ones have a status alone.
        if (line.approval) {
            data["proposedPrice"] = line.approval->price;
            data["proposedDuration"] = line.approval->duration;
            data["proposedServiceName"] = line.approval->name;
        }
        last = data["text"].toString();
        // Automatic replies do not answer for the salon: the client's messages stay unread.
        if (line.from == Sender::client) ++unread;
        // One answer from the owner clears everything before it. Client, bot, client, client ends
        // with 3 unread, while client, bot, owner ends with 0.
        if (line.from == Sender::owner) unread = 0;
        write("messages", base + "/messages/" + m_newId(), data);
    }
    // Written after the messages because the last text, its time and the unread count are known
    // only once the loop is done.
    write("conversations", base,
          {{"clientId", client.id},
           {"clientName", client.name},
           {"salonId", salonId()},
           {"salonName", salonName()},
           {"ownerId", salonId()},
           {"participants", Array{Value(client.id), Value(m_ownerUid)}},
           {"lastMessage", last},
           {"lastMessageAt", demoStamp(at)},
           {"unreadByOwner", unread},
           {"unreadByClient", 0},
           {"createdAt", demoStamp(createdAt)}});
}

// Builds 311 lines: 150 questions with their 150 answers, 6 pictures and 5 automatic replies.
// Every exchange ends with the owner, so the conversation has nothing unread.
std::vector<DemoBuilder::DemoLine> DemoBuilder::longThread() {
    static const char* const asks[] = {
        "Bonjour, il reste de la place demain matin ?", "Je peux venir à 16h ?",
        "Est-ce que Salma est là samedi ?", "Je voudrais reprendre ma couleur habituelle.",
        "Vous avez encore le shampoing sans sulfate ?", "Je serai en retard de 10 minutes, désolée !",
        "Combien coûte le soin kératine pour cheveux longs ?", "Ma fille voudrait une coupe aussi, c'est possible ?",
        "Merci pour tout, à la semaine prochaine !", "On peut décaler à 17h ?"};
    static const char* const answers[] = {
        "Bonjour ! Oui, à 10h30 avec Salma.", "C'est noté, à tout à l'heure.",
        "Oui, elle est là toute la journée.", "Parfait, on garde la même référence que la dernière fois.",
        "Oui, il en reste trois, on vous en garde un.", "Pas de souci, on vous attend.",
        "Comptez 600 MAD, et environ deux heures.", "Bien sûr, on peut les enchaîner.",
        "Avec plaisir, à bientôt !", "C'est d'accord pour 17h."};
    const QString pictures[] = {messagePicture("coupe_courte", QColor(0x8D, 0x6E, 0x63), QColor(0xFF, 0xE0, 0xB2)),
                                messagePicture("couleur_cuivre", QColor(0xBF, 0x36, 0x0C), QColor(0xFF, 0xCC, 0x80))};
    std::vector<DemoLine> lines;
    for (int exchange = 0; exchange < 150; ++exchange) {
        // One index picks both the question and its answer, so the two lists must keep the same
        // length and order, and this range must follow their size.
        const int topic = between(0, 9);
        // Exchanges start 18 to 30 hours apart, about one a day; the first has no wait.
        lines.push_back({.from = Sender::client, .text = asks[topic], .hoursLater = exchange ? between(18, 30) : 0});
        // Exchanges 12, 37, 62, 87, 112 and 137 carry a picture, the two pictures taking turns.
        // Exchange 37 also gets an automatic reply, which comes after the picture and before the
        // owner's answer.
        if (exchange % 25 == 12)
            lines.push_back({.from = Sender::client,
                             .text = "Comme ça, vous pensez que ça m'irait ?",
                             .image = pictures[exchange % 50 == 12 ? 0 : 1]});
        if (exchange % 30 == 7) lines.push_back({.from = Sender::bot, .text = kAutoReply});
        lines.push_back({.from = Sender::owner, .text = answers[topic]});
    }
    return lines;
}

// Short conversations over the last days (automatic replies, pictures, custom requests pending,
// refused and approved: the client-only services come from those), and a regular client's
// months of messages.
void DemoBuilder::addConversations() {
    const QString balayage = messagePicture("balayage_caramel", QColor(0x6D, 0x4C, 0x41), QColor(0xFF, 0xB7, 0x4D));
    // The order here is the order in time, the first thread being the oldest. A thread whose last
    // line is the client's shows as unread to the owner.
    std::vector<std::vector<DemoLine>> threads = {
        {{Sender::client, "Bonjour, avez-vous un créneau samedi pour un brushing ?"},
         {Sender::owner, "Bonjour ! Oui, samedi à 11h avec Salma, cela vous convient ?"},
         {Sender::client, "Parfait, merci beaucoup."}},
        {{Sender::client, "Est-ce que le masque à l'argan est disponible en boutique ?"},
         {Sender::owner, "Il nous en reste quelques-uns, nous vous le mettons de côté."}},
        {{Sender::client, "Bonsoir, je voudrais décaler mon rendez-vous de jeudi."},
         {Sender::client, "Vendredi en fin de journée serait possible ?"}},
        {{Sender::client, "Merci pour la coupe, j'adore le résultat !"},
         {Sender::owner, "Merci à vous, à très bientôt !"}},
        // A request for a service the salon does not list, waiting for the owner.
        {{.from = Sender::client, .text = "Faites-vous des tresses africaines ? Pour des cheveux mi-longs.",
          .request = "pending"}},
        {{Sender::client, "Bonsoir, vous êtes ouverts demain ?"},
         {Sender::bot, kAutoReply},
         {.from = Sender::owner, .text = "Bonjour, oui de 10h à 19h. À demain !", .hoursLater = 11}},
        {{.from = Sender::client, .text = "Voici la coupe que je voudrais pour samedi.",
          .image = messagePicture("coupe_samedi", QColor(0x4E, 0x34, 0x2E), QColor(0xD7, 0xCC, 0xC8))},
         {Sender::owner, "Très joli ! Imane peut la faire samedi à 15h."},
         {Sender::client, "Parfait, je réserve."}},
        {{.from = Sender::client, .text = "Proposez-vous les extensions de cils volume russe ?",
          .request = "rejected"},
         {Sender::owner, "Désolée, nous ne proposons pas encore les extensions de cils."}},
        {{.from = Sender::client, .text = "Un balayage caramel comme sur la photo, c'est possible ? Cheveux longs.",
          .image = balayage,
          .request = "pending"}},
        {{Sender::client, "Bonjour"},
         {Sender::bot, kAutoReply},
         {Sender::client, "Je voulais savoir le prix du soin kératine."},
         {Sender::client, "Et combien de temps il tient ?"}},
    };
    // The clients of the approved requests have their own conversation; the others take clients
    // of their own.
    size_t nextClient = 0;
    // Hands out client indexes in rising order, each once, passing over those with an approved
    // request. With approvals for clients 2 and 3, successive calls give 0, 1 and 4.
    auto unusedClient = [&] {
        while (std::any_of(m_approvals.begin(), m_approvals.end(),
                           [&](const Approval& a) { return a.client == nextClient; }))
            ++nextClient;
        return nextClient++;
    };
    // Runs parallel to threads: clients[i] is the client of threads[i], so whatever is added to
    // one must be added to the other.
    std::vector<size_t> clients;
    for (size_t i = 0; i < threads.size(); ++i) clients.push_back(unusedClient());
    // Each line keeps a pointer to its approval inside m_approvals, so that list must not change
    // until the conversations are written.
    for (const Approval& approval : m_approvals) {
        threads.push_back({{.from = Sender::client,
                            .text = "Pouvez-vous me faire ceci ? Je vous envoie la photo.",
                            .image = approval.image,
                            .request = "approved",
                            .approval = &approval},
                           {Sender::owner, "C'est noté ! La prestation vous attend dans l'application."},
                           {Sender::client, "Merci beaucoup !"}});
        clients.push_back(approval.client);
    }
    // Spread over the last days, the latest last.
    for (size_t i = 0; i < threads.size(); ++i) {
        // With twelve threads the first starts 12 days ago and the last 1 day ago, each 1 to 8
        // hours earlier still. That leaves even the thread with the 11-hour wait time to end
        // before now.
        const QDateTime at = m_now.addDays(-int(threads.size() - i)).addSecs(-3600 * between(1, 8));
        // at() throws if there are fewer clients than the conversations need.
        addConversation(m_clients.at(clients[i]), threads[i], at);
    }
    // A regular client, whose messages go on until a few days ago.
    const std::vector<DemoLine> regular = longThread();
    // Takes the next free client after the short threads, so the long thread does not land on a
    // conversation already written.
    addConversation(m_clients.at(unusedClient()), regular, m_now.addDays(-155));
}

}  // namespace admin
