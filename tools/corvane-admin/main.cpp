// corvane-admin: the stand-in for the mobile side of the service on this machine. It creates
// owner accounts, seeds a demo salon, sets a forgotten password, shows the outbox of the
// embedded backends, and checks and repairs the store, working directly on the store of the data
// folder (so the desktop program must not be running, except for the outbox, which lies beside
// the store).
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/cloudapp/cloud_app.h"
#include "platform/firestore/level_store.h"
#include "tools/corvane-admin/create_owner.h"
#include "tools/corvane-admin/outbox_command.h"
#include "tools/corvane-admin/password_input.h"
#include "tools/corvane-admin/seed_demo.h"
#include "tools/corvane-admin/set_password.h"
#include "tools/corvane-admin/store_commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {

const char* const kUsageLine = "usage: corvane-admin <command> [options]\n";

const char* const kCommands =
    "commands:\n"
    "  create-owner --email E [--name N]   create an owner account, its user document and an\n"
    "                                      empty salon; the password is read from standard\n"
    "                                      input, or generated and shown once\n"
    "  seed-demo --email E [--appointments N]\n"
    "                                      fill the salon of owner E with demo data (N from 1\n"
    "                                      to 20000, 300 by default); finishes a seed that was\n"
    "                                      interrupted\n"
    "  set-password --email E              give the account E a new password, shown once, and\n"
    "                                      end every session of it\n"
    "  outbox                              show the messages the embedded backends sent\n"
    "  check                               list the documents of the store that cannot be read\n"
    "  repair                              rebuild a damaged store, keeping the folder as it was\n"
    "                                      aside\n";

// The options each command takes; any other is refused.
struct Command {
    const char* name;
    QStringList options;
};
const Command kCommandTable[] = {
    {"create-owner", {"email", "name"}},
    {"seed-demo", {"email", "appointments"}},
    {"set-password", {"email"}},
    {"outbox", {}},
    {"check", {}},
    {"repair", {}},
};

// Why these arguments name no command that can run, or nothing when they do.
QString argumentProblem(const QCommandLineParser& parser) {
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) return QStringLiteral("no command given");
    const auto command = std::find_if(std::begin(kCommandTable), std::end(kCommandTable),
                                      [&](const Command& c) { return words[0] == QLatin1String(c.name); });
    if (command == std::end(kCommandTable)) return QStringLiteral("unknown command \"%1\"").arg(words[0]);
    if (words.size() > 1) return QStringLiteral("unexpected argument \"%1\" after %2").arg(words[1], words[0]);
    for (const QString& option : parser.optionNames())
        if (!command->options.contains(option)) return QStringLiteral("%1 takes no --%2").arg(words[0], option);
    return {};
}

// Prints the usage line and why the arguments were refused; the status of a refusal.
int refuse(QTextStream& err, const QString& reason) {
    err << kUsageLine << "corvane-admin: " << reason << "\n";
    err.flush();
    return 2;
}

QCoro::Task<int> run(const QString& command, const QCommandLineParser& args, admin::Context ctx) {
    const QString email = args.value("email");
    if (email.isEmpty()) co_return refuse(ctx.err, command + " needs --email");
    if (command == "create-owner") {
        admin::OwnerRequest request;  // named: GCC 12 mishandles braced temporaries in coroutines
        request.email = email;
        request.fullName = args.value("name");
        request.password = admin::readPassword();
        auto createOwnerTask = admin::createOwner(ctx, request);
        co_await std::move(createOwnerTask);
        co_return 0;
    }
    if (command == "seed-demo") {
        bool ok = true;
        const int count = args.isSet("appointments") ? args.value("appointments").toInt(&ok)
                                                      : admin::kDefaultDemoAppointments;
        if (!ok || count < 1 || count > admin::kMaxDemoAppointments)
            co_return refuse(ctx.err, QStringLiteral("--appointments must be a whole number from 1 to %1")
                                          .arg(admin::kMaxDemoAppointments));
        auto seedDemoTask = admin::seedDemo(ctx, email, count);
        co_await std::move(seedDemoTask);
        co_return 0;
    }
    auto setPasswordTask = admin::setPassword(ctx, email);
    co_await std::move(setPasswordTask);
    co_return 0;
}

// Runs the command and ends the program with its status. A plain function, not a lambda: a
// coroutine lambda's captures die with the timer that called it.
QCoro::Task<> runAndExit(const QCommandLineParser& args, QTextStream& out, QTextStream& err) {
    int status = 1;
    QString storeFolder;
    try {
        const cloudapp::CloudOptions options = cloudapp::CloudOptions::load();
        storeFolder = options.embeddedStoreFolder();
        const QString command = args.positionalArguments().first();
        if (command == "check" || command == "repair") {
            // On the store's files: a store that the program refuses must still be reachable.
            status = admin::runStoreCommand(command, options, out, err);
        } else if (command == "outbox") {
            // Beside the store, not in it: readable while the desktop program holds the store.
            admin::printOutbox(cloudapp::Outbox::inDataFolder(options.dataDir), out);
            status = 0;
        } else {
            // The same store the desktop program opens, from the same settings.
            cloudapp::CloudApp::initializeApp(options);
            admin::Context ctx{firestore::Firestore::instance(), storage::Storage::instance(), out, err};
            auto runTask = run(command, args, ctx);
            status = co_await std::move(runTask);
        }
    } catch (const async::CloudError& e) {
        err << "corvane-admin: " << e.code() << ": " << e.message() << "\n";
        // Only the store's lock says so: a full disk or a refused folder has its own reason.
        if (!storeFolder.isEmpty() && firestore::LevelStore::inUse(storeFolder))
            err << "(is Corvane Desktop running on this data folder? close it first)\n";
    }
    err.flush();
    out.flush();
    QCoreApplication::exit(status);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("corvane-admin");

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kCommands));
    parser.addOptions({{"email", "The account's e-mail address.", "email"},
                       {"name", "The owner's full name.", "name"},
                       {"appointments", "How many demo appointments (default 300).", "n"}});
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument("command", "create-owner, seed-demo, set-password, outbox, check or repair");

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parser.parse(QCoreApplication::arguments())) return refuse(err, parser.errorText());
    if (parser.isSet(help)) parser.showHelp();
    if (const QString problem = argumentProblem(parser); !problem.isEmpty()) return refuse(err, problem);

    QTimer::singleShot(0, &app,
                       [&] { async::detach(runAndExit(parser, out, err), QStringLiteral("corvane-admin")); });
    return app.exec();
}
