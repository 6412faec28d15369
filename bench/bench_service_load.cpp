// Many devices against one stand-in service at once, beside one device alone in the same run: each
// device logs in, registers, pushes 20 attempts one request at a time and pulls. Reports requests
// per second, median and 99th percentile latency, errors, and whether the service holds every pushed
// attempt exactly once (lost_or_repeated counts the attempts a device was told were stored but that
// are held other than once, and those held that no device was told of). Passwords are hashed at the demo
// account's cost (libsodium's interactive Argon2id: 2 passes over 64 MiB), since the hash is most of what a
// request costs.
#include "ServiceFixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int ACCOUNTS = 50;
constexpr int DEVICES = 200;
constexpr int PUSHES = 20;
constexpr int VOLUME_6 = 14;
const QString PASSWORD = u"load-test password"_s;

using Clock = std::chrono::steady_clock;

QString username(int account)
{
    return u"learner%1"_s.arg(account);
}

// The demo account's cost, or libsodium's least, which leaves what the service itself costs.
enum class Cost
{
    Demo,
    Least,
};

std::vector<ServiceFixture *> &started()
{
    static std::vector<ServiceFixture *> services;
    return services;
}

ServiceFixture &service(Cost cost)
{
    static std::map<Cost, std::unique_ptr<ServiceFixture>> services;
    std::unique_ptr<ServiceFixture> &instance = services[cost];
    if (instance)
        return *instance;
    const QByteArray plain = PASSWORD.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const bool demo = cost == Cost::Demo;
    if (sodium_init() < 0 ||
        crypto_pwhash_str(hash, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          demo ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN,
                          demo ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN) != 0)
        qFatal("cannot hash the password");
    ServiceFixture::Options options;
    for (int account = 0; account < ACCOUNTS; ++account) {
        ServiceAccount seeded{1000 + account, username(account), PASSWORD, u"Load"_s, u"Test"_s, u"Car"_s};
        seeded.passwordHash = QString::fromLatin1(hash);
        options.accounts.append(seeded);
    }
    instance = std::make_unique<ServiceFixture>(options);
    if (!instance->start())
        qFatal("%s", qPrintable(instance->errorString()));
    started().push_back(instance.get());
    return *instance;
}

struct Totals
{
    std::mutex mutex;
    std::vector<double> latenciesMs;
    int requests = 0;
    int errors = 0;
    std::vector<std::pair<long long, int>> pushed; // device id, local id
};

// One device's whole session on a connection of its own, as the app would make it.
void runDevice(ServiceFixture &service, int account, Totals &totals)
{
    httplib::SSLClient client("127.0.0.1", service.port());
    client.set_ca_cert_path(QFile::encodeName(ServiceFixture::caFile()).constData());
    client.enable_server_certificate_verification(true);
    // As the app's client: one connection kept open, each request sent at once.
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    // A device may wait its turn behind the others' password hashes.
    client.set_read_timeout(std::chrono::seconds(300));
    client.set_write_timeout(std::chrono::seconds(300));
    client.set_connection_timeout(std::chrono::seconds(300));
    const std::string user = username(account).toStdString();
    const std::string password = PASSWORD.toStdString();
    std::vector<double> latencies;
    int errors = 0;
    const auto post = [&](const char *path, const httplib::Params &fields) {
        const Clock::time_point start = Clock::now();
        const httplib::Result result = client.Post(path, fields);
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const bool ok = result && result->status == 200;
        errors += ok ? 0 : 1;
        return ok ? result->body : std::string();
    };
    const std::string t = std::to_string(1766000000000LL);
    post("/Remoting/GetUserAccounts.ashx",
         {{"username", user}, {"password", password}, {"userDeviceId", "-1"}, {"t", t}});
    const std::string device =
        post("/Remoting/CreateUserDevice.ashx", {{"username", user},
                                                 {"password", password},
                                                 {"userDeviceId", "-1"},
                                                 {"t", t},
                                                 {"userId", std::to_string(1000 + account)}});
    std::vector<std::pair<long long, int>> pushed;
    for (int localId = 1; localId <= PUSHES && !device.empty(); ++localId) {
        const std::string attempt = "[{\"id\":" + std::to_string(localId) +
                                    ",\"testModeVideoId\":1101,\"score\":3,\"clicks\":\"19.05,20.5\","
                                    "\"hasCheated\":false,\"attemptDate\":" +
                                    std::to_string(1766000000 + localId) + "}]";
        if (post("/Remoting/PushVideoAttemptData.ashx", {{"attemptsJson", attempt},
                                                         {"userDeviceId", device},
                                                         {"username", user},
                                                         {"password", password}}) == "OK")
            pushed.emplace_back(std::stoll(device), localId);
    }
    post("/Remoting/PullVideoAttemptData.ashx", {{"lastSeenId", "0"},
                                                 {"userDeviceId", device.empty() ? "0" : device},
                                                 {"username", user},
                                                 {"password", password},
                                                 {"videoCategoryId", std::to_string(VOLUME_6)}});
    std::lock_guard lock(totals.mutex);
    totals.latenciesMs.insert(totals.latenciesMs.end(), latencies.begin(), latencies.end());
    totals.requests += static_cast<int>(latencies.size());
    totals.errors += errors;
    totals.pushed.insert(totals.pushed.end(), pushed.begin(), pushed.end());
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * double(values.size())))];
}

using Held = std::map<std::pair<long long, int>, int>;

// How often the service holds each device's attempt, by device id and local id.
Held heldAttempts(ServiceFixture &service)
{
    Held held;
    for (const QJsonValue &value : service.attempts()) {
        const QJsonObject attempt = value.toObject();
        ++held[{attempt[u"deviceId"_s].toInteger(), int(attempt[u"localId"_s].toInteger())}];
    }
    return held;
}

// Every attempt a device was told was stored is held once, and nothing else came in since `before`.
int lostOrRepeated(ServiceFixture &service, const Held &before,
                   const std::vector<std::pair<long long, int>> &pushed)
{
    Held held = heldAttempts(service);
    int wrong = 0;
    for (const auto &key : pushed)
        wrong += held[key] == 1 ? 0 : 1;
    for (const auto &[key, count] : held) {
        if (!before.contains(key) && std::find(pushed.begin(), pushed.end(), key) == pushed.end())
            wrong += count;
    }
    return wrong;
}

void runDevices(benchmark::State &state, int devices)
{
    ServiceFixture &service = ::service(state.range(0) == 0 ? Cost::Demo : Cost::Least);
    for (auto _ : state) {
        Totals totals;
        const Held before = heldAttempts(service);
        const Clock::time_point start = Clock::now();
        std::vector<std::thread> threads;
        for (int device = 0; device < devices; ++device)
            threads.emplace_back(runDevice, std::ref(service), device % ACCOUNTS, std::ref(totals));
        for (std::thread &thread : threads)
            thread.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["requests"] = totals.requests;
        state.counters["rps"] = totals.requests / seconds;
        state.counters["p50_ms"] = percentile(totals.latenciesMs, 0.5);
        state.counters["p99_ms"] = percentile(totals.latenciesMs, 0.99);
        state.counters["errors"] = totals.errors;
        state.counters["lost_or_repeated"] =
            lostOrRepeated(service, before, totals.pushed) +
            static_cast<double>(devices * PUSHES - static_cast<int>(totals.pushed.size()));
    }
}

void BM_OneDeviceAlone(benchmark::State &state)
{
    runDevices(state, 1);
}

void BM_TwoHundredDevicesAtOnce(benchmark::State &state)
{
    runDevices(state, DEVICES);
}

// Argument 0: the demo's cost; 1: libsodium's least, to see the rest of the service on its own.
// One device runs again after the crowd, as the machine's other load may have changed meanwhile.
void registerAll()
{
    using Function = void (*)(benchmark::State &);
    const std::pair<const char *, Function> runs[] = {
        {"BM_OneDeviceAlone", BM_OneDeviceAlone},
        {"BM_TwoHundredDevicesAtOnce", BM_TwoHundredDevicesAtOnce},
        {"BM_OneDeviceAloneAfterwards", BM_OneDeviceAlone}};
    for (const int cost : {0, 1}) {
        for (const auto &[name, function] : runs)
            benchmark::RegisterBenchmark(name, function)
                ->Arg(cost)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (ServiceFixture *service : started())
        service->stop();
    return 0;
}
