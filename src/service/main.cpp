// hp_service: the stand-in web service, an HTTPS peer on 127.0.0.1 for tests and the demo.
//
//   hp_service --port N --db <sqlite file> --cert <pem> --key <pem>
//              --metadata <VideoMetadata.xml> --videos <app folder>
//              [--seed <accounts json>] [--test-faults] [--exit-with-parent]
//       Serves the accounts, device, attempt and video file requests. --port 0 picks a free port.
//       --videos is the folder that the metadata's file addresses ("assets/videos/...") are
//       relative to; a file not found there is looked for where an app folder carries it
//       ("assets/videos/vol<N>/" + its file name for the videos of "Volume <N>"). --seed loads accounts and
//       attempts made on another device, idempotently:
//         {"accounts": [{"id", "username", "passwordHash", "firstName", "lastName",
//                        "testGroupDescription"}],
//          "attempts": [{"accountId", "deviceId", "localId", "testModeVideoId", "score", "clicks",
//                        "hasCheated", "attemptDate"}],
//          "videoFileUsers": [{"username", "passwordHash"}]}
//       A video file user may fetch video files and nothing else: no account request lists it.
//       --test-faults records the fields of the last few thousand requests in memory, each password
//       as "<password ok>" or "<password wrong>", and opens the /_test/ control requests (faults,
//       recorded requests, stored attempts, login counters and their reset, switches), and serves
//       the files that the redirect switch sends video file requests to from a second port.
//       --exit-with-parent stops it when the process that started it ends, however it ends.
//       Once listening it prints one line "listening on 127.0.0.1:<port>"; SIGTERM or SIGINT stop it.
//
//   hp_service --hash-password [--pwhash-ops N --pwhash-mem BYTES] < password
//       Prints a hash of the first line of standard input for a seed file, so that the password shows
//       neither in the process list nor in the shell's history; the cost defaults to libsodium's
//       interactive limits.
#include "PasswordHasher.h"
#include "ServerLimits.h"
#include "ServiceStore.h"
#include "VideoCatalogue.h"
#include "WebService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <sodium.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <pthread.h>
#include <set>
#include <string_view>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Options
{
    std::map<std::string, std::string> values;
    bool testFaults = false;
    bool exitWithParent = false;
    bool hashPassword = false;

    std::string value(const std::string &name) const
    {
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    }
};

int usage(const std::string &problem)
{
    std::cerr << "hp_service: " << problem << "\n"
              << "usage: hp_service --port N --db FILE --cert PEM --key PEM --metadata XML --videos FOLDER"
                 " [--seed JSON] [--test-faults] [--exit-with-parent]\n"
                 "       hp_service --hash-password [--pwhash-ops N --pwhash-mem BYTES] < PASSWORD\n";
    return 2;
}

std::optional<Options> parseArguments(int argc, char **argv, std::string &problem)
{
    static const std::set<std::string_view> withValue{"--port", "--db",         "--cert",
                                                      "--key",  "--metadata",   "--videos",
                                                      "--seed", "--pwhash-ops", "--pwhash-mem"};
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--test-faults") {
            options.testFaults = true;
        } else if (argument == "--exit-with-parent") {
            options.exitWithParent = true;
        } else if (argument == "--hash-password") {
            options.hashPassword = true;
        } else if (withValue.contains(argument) && i + 1 < argc) {
            options.values[std::string(argument.substr(2))] = argv[++i];
        } else {
            problem = "unexpected argument " + std::string(argument);
            return std::nullopt;
        }
    }
    return options;
}

int hashPassword(const Options &options)
{
    unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    std::size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    try {
        if (!options.value("pwhash-ops").empty())
            ops = std::stoull(options.value("pwhash-ops"));
        if (!options.value("pwhash-mem").empty())
            mem = std::stoull(options.value("pwhash-mem"));
    } catch (const std::logic_error &) {
        return usage("--pwhash-ops and --pwhash-mem take whole numbers");
    }
    std::string password;
    if (!std::getline(std::cin, password) || password.empty()) {
        std::cerr << "hp_service: no password on standard input\n";
        return 1;
    }
    const std::optional<std::string> hash = PasswordHasher::hash(password, ops, mem);
    if (!hash) {
        std::cerr << "hp_service: cannot hash with that cost\n";
        return 1;
    }
    std::cout << *hash << std::endl;
    return 0;
}

QJsonArray seedArray(const QJsonObject &seed, const QString &name)
{
    return seed.value(name).toArray();
}

std::int64_t seedInteger(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    if (!value.isDouble())
        throw std::runtime_error("seed: " + name.toStdString() + " must be a number");
    return value.toInteger();
}

std::string seedText(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    if (!value.isString())
        throw std::runtime_error("seed: " + name.toStdString() + " must be a string");
    return value.toString().toStdString();
}

void loadSeed(const std::string &file, const VideoCatalogue &catalogue, ServiceStore &store)
{
    QFile input(QString::fromStdString(file));
    if (!input.open(QIODevice::ReadOnly))
        throw std::runtime_error(file + ": " + input.errorString().toStdString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    if (!document.isObject())
        throw std::runtime_error(file + ": " + error.errorString().toStdString());
    std::vector<ServiceStore::Account> accounts;
    for (const QJsonValue &value : seedArray(document.object(), u"accounts"_s)) {
        const QJsonObject object = value.toObject();
        accounts.push_back(ServiceStore::Account{
            seedInteger(object, u"id"_s), seedText(object, u"username"_s),
            seedText(object, u"passwordHash"_s), seedText(object, u"firstName"_s),
            seedText(object, u"lastName"_s), seedText(object, u"testGroupDescription"_s)});
    }
    std::vector<ServiceStore::Attempt> attempts;
    for (const QJsonValue &value : seedArray(document.object(), u"attempts"_s)) {
        const QJsonObject object = value.toObject();
        ServiceStore::Attempt attempt;
        attempt.accountId = seedInteger(object, u"accountId"_s);
        attempt.deviceId = seedInteger(object, u"deviceId"_s);
        attempt.localId = seedInteger(object, u"localId"_s);
        attempt.testModeVideoId = seedInteger(object, u"testModeVideoId"_s);
        attempt.score = seedInteger(object, u"score"_s);
        attempt.clicks = seedText(object, u"clicks"_s);
        attempt.hasCheated = object.value(u"hasCheated"_s).toBool();
        attempt.attemptDate = seedInteger(object, u"attemptDate"_s);
        if (!catalogue.isTestModeVideo(static_cast<int>(attempt.testModeVideoId)))
            throw std::runtime_error("seed: " + std::to_string(attempt.testModeVideoId) +
                                     " is not a test-mode video");
        attempts.push_back(std::move(attempt));
    }
    std::vector<std::pair<std::string, std::string>> videoFileUsers;
    for (const QJsonValue &value : seedArray(document.object(), u"videoFileUsers"_s)) {
        const QJsonObject object = value.toObject();
        videoFileUsers.emplace_back(seedText(object, u"username"_s), seedText(object, u"passwordHash"_s));
    }
    store.seed(accounts, attempts);
    store.seedVideoFileUsers(videoFileUsers);
}

int serve(const Options &options)
{
    if (options.values.contains("pwhash-ops") || options.values.contains("pwhash-mem"))
        return usage("--pwhash-ops and --pwhash-mem go with --hash-password");
    for (const char *required : {"port", "db", "cert", "key", "metadata", "videos"}) {
        if (options.value(required).empty())
            return usage(std::string("--") + required + " is required");
    }
    int port = 0;
    try {
        port = std::stoi(options.value("port"));
    } catch (const std::logic_error &) {
        return usage("--port takes a number");
    }

    VideoCatalogue catalogue;
    if (const std::string error = catalogue.load(options.value("metadata")); !error.empty()) {
        std::cerr << "hp_service: " << error << "\n";
        return 1;
    }
    std::error_code folderError;
    const std::filesystem::path videos = std::filesystem::canonical(options.value("videos"), folderError);
    if (folderError) {
        std::cerr << "hp_service: " << options.value("videos") << ": " << folderError.message() << "\n";
        return 1;
    }
    ServiceStore store;
    try {
        store.open(options.value("db"));
        if (!options.value("seed").empty())
            loadSeed(options.value("seed"), catalogue, store);
    } catch (const std::runtime_error &error) {
        std::cerr << "hp_service: " << error.what() << "\n";
        return 1;
    }

    httplib::SSLServer server(options.value("cert").c_str(), options.value("key").c_str());
    if (!server.is_valid()) {
        std::cerr << "hp_service: cannot use the certificate or key\n";
        return 1;
    }
    // Headers and body go out as separate writes; without this each answer waits on a delayed ACK.
    server.set_tcp_nodelay(true);
    // More workers than cores, so that answers that wait on nothing need not queue behind slow
    // password hashes; a connection holds its worker while it is open.
    // The cores it may run on: unlike std::thread::hardware_concurrency, Qt counts them by affinity.
    const auto cores = static_cast<std::size_t>(QThread::idealThreadCount());
    ServerLimits::apply(server, std::max<std::size_t>(16, 4 * cores), 256);
    WebService service(store, catalogue, WebService::Settings{videos, options.testFaults});
    service.attach(server);

    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "hp_service: cannot listen on port " << port << "\n";
        return 1;
    }
    // The other origin that video files may be redirected to, as files often sit on another host.
    httplib::SSLServer files(options.value("cert").c_str(), options.value("key").c_str());
    std::thread filesThread;
    if (options.testFaults) {
        const int filesPort = files.bind_to_any_port("127.0.0.1");
        if (filesPort <= 0) {
            std::cerr << "hp_service: cannot listen for the file origin\n";
            return 1;
        }
        service.attachFileOrigin(files, filesPort);
        filesThread = std::thread([&files] { files.listen_after_bind(); });
    }

    // The stop signals are taken by one thread that stops the server, as the handler of a signal
    // may not stop it itself.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    if (options.exitWithParent) {
        // The parent may have ended before the request took effect.
        const pid_t parent = getppid();
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || parent == 1) {
            std::cerr << "hp_service: cannot follow the parent process\n";
            return 1;
        }
    }
    std::thread stopper([&server, &files, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
        files.stop();
    });

    std::cout << "listening on 127.0.0.1:" << bound << std::endl;
    const bool listened = server.listen_after_bind();
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    if (filesThread.joinable())
        filesThread.join();
    return listened ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Signals are blocked before any thread starts, so only the stopper thread receives them; a
    // client dropping its connection must not end the process either.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::string problem;
    const std::optional<Options> options = parseArguments(argc, argv, problem);
    if (!options)
        return usage(problem);
    if (!PasswordHasher::initialise()) {
        std::cerr << "hp_service: libsodium cannot start\n";
        return 1;
    }
    if (options->hashPassword)
        return hashPassword(*options);
    return serve(*options);
}
