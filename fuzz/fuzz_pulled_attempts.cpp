#include "classes/WebServiceProtocol.h"

#include <cstdlib>

namespace {
bool same(const VideoAttempt &a, const VideoAttempt &b)
{
    return a.id == b.id && a.testModeVideoId == b.testModeVideoId && a.score == b.score &&
           a.clicks == b.clicks && a.hasCheated == b.hasCheated && a.attemptDate == b.attemptDate;
}
} // namespace

// The bytes are the body of a pull answer. The attempts read from it, written as the app pushes
// attempts, must read back the same: reader and writer agree on every value the reader accepts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QList<VideoAttempt>> attempts = WebServiceProtocol::readVideoAttempts(body);
    if (!attempts)
        return 0;
    const std::optional<QList<VideoAttempt>> again =
        WebServiceProtocol::readVideoAttempts(WebServiceProtocol::attemptsJson(*attempts));
    if (!again || again->size() != attempts->size())
        std::abort();
    for (qsizetype i = 0; i < attempts->size(); ++i) {
        if (attempts->at(i).id <= 0 || !same(attempts->at(i), again->at(i)))
            std::abort();
    }
    return 0;
}
