// corvane-admin: the stand-in for the mobile side of the service on this machine. It creates
// owner accounts, seeds a demo salon, shows the outbox of the embedded backends, and checks and
// repairs the store, working directly on the store of the data folder (so the desktop program
// must not be running).
#include "platform/async/cloud_error.h"
#include "platform/cloudapp/cloud_app.h"
#include "tools/corvane-admin/create_owner.h"
#include "tools/corvane-admin/outbox_command.h"
#include "tools/corvane-admin/password_input.h"
#include "tools/corvane-admin/seed_demo.h"
#include "tools/corvane-admin/store_commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {

const char* const kUsage =
    "commands:\n"
    "  create-owner --email E [--name N]   create an owner account, its user document and an\n"
    "                                      empty salon; the password is read from standard\n"
    "                                      input, or generated and shown once\n"
    "  seed-demo --email E [--appointments N]\n"
    "                                      fill the salon of owner E with demo data\n"
    "  outbox                              show the messages the embedded backends sent\n"
    "  check                               list the documents of the store that cannot be read\n"
    "  repair                              rebuild a damaged store, keeping the folder as it was\n"
    "                                      aside\n";

QCoro::Task<int> run(const QString& command, const QCommandLineParser& args, admin::Context ctx) {
    if (command == "create-owner") {
        if (args.value("email").isEmpty()) {
            ctx.err << "create-owner needs --email\n";
            co_return 2;
        }
        admin::OwnerRequest request;  // named: GCC 12 mishandles braced temporaries in coroutines
        request.email = args.value("email");
        request.fullName = args.value("name");
        request.password = admin::readPassword();
        co_await admin::createOwner(ctx, request);
        co_return 0;
    }
    if (command == "seed-demo") {
        bool ok = true;
        const int count = args.isSet("appointments") ? args.value("appointments").toInt(&ok)
                                                      : admin::kDefaultDemoAppointments;
        if (args.value("email").isEmpty() || !ok || count < 0) {
            ctx.err << "seed-demo needs --email and a whole number of --appointments\n";
            co_return 2;
        }
        co_await admin::seedDemo(ctx, args.value("email"), count);
        co_return 0;
    }
    if (command == "outbox") {
        co_await admin::printOutbox(ctx);
        co_return 0;
    }
    ctx.err << "unknown command " << command << "\n" << kUsage;
    co_return 2;
}

// Runs the command and ends the program with its status. A plain function, not a lambda: a
// coroutine lambda's captures die with the timer that called it.
QCoro::Task<> runAndExit(const QCommandLineParser& args, QTextStream& out, QTextStream& err) {
    int status = 1;
    try {
        const cloudapp::CloudOptions options = cloudapp::CloudOptions::load();
        const QString command = args.positionalArguments().first();
        if (command == "check" || command == "repair") {
            // On the store's files: a store that the program refuses must still be reachable.
            status = admin::runStoreCommand(command, options, out, err);
        } else {
            // The same store the desktop program opens, from the same settings.
            cloudapp::CloudApp::initializeApp(options);
            admin::Context ctx{firestore::Firestore::instance(), out, err};
            status = co_await run(command, args, ctx);
        }
    } catch (const async::CloudError& e) {
        err << "corvane-admin: " << e.code() << ": " << e.message() << "\n";
        if (e.code() == "unavailable")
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
    parser.setApplicationDescription(QString::fromLatin1(kUsage));
    parser.addHelpOption();
    parser.addOptions({{"email", "The owner's e-mail address.", "email"},
                       {"name", "The owner's full name.", "name"},
                       {"appointments", "How many demo appointments (default 300).", "n"}});
    parser.addPositionalArgument("command", "create-owner, seed-demo, outbox, check or repair");
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << kUsage;
        return 2;
    }

    QTimer::singleShot(0, &app, [&] { runAndExit(parser, out, err); });
    return app.exec();
}
