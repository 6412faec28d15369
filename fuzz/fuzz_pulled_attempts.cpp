#include "webservice/WebServiceProtocol.h"

#include <cstdlib>

namespace {
bool same(const VideoAttempt &a, const VideoAttempt &b)
{
    return a.id == b.id && a.testModeVideoId == b.testModeVideoId && a.score == b.score &&
           a.clicks == b.clicks && a.hasCheated == b.hasCheated && a.attemptDate == b.attemptDate;
}
} // namespace

// The bytes are the body of a pull answer. The attempts read from it, written as the app pushes
// attempts, must read back the same and none left out: reader and writer agree on every value the
// reader accepts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<WebServiceProtocol::PulledAttempts> pulled =
        WebServiceProtocol::readVideoAttempts(body);
    if (!pulled)
        return 0;
    const QList<VideoAttempt> &attempts = pulled->attempts;
    const std::optional<WebServiceProtocol::PulledAttempts> again =
        WebServiceProtocol::readVideoAttempts(WebServiceProtocol::attemptsJson(attempts));
    if (!again || again->skipped != 0 || again->attempts.size() != attempts.size())
        std::abort();
    for (qsizetype i = 0; i < attempts.size(); ++i) {
        if (attempts.at(i).id <= 0 || !same(attempts.at(i), again->attempts.at(i)))
            std::abort();
    }
    return 0;
}
