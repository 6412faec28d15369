#include "webservice/WebServiceProtocol.h"

#include <cctype>
#include <cstdlib>

// The bytes are the body of a create-device-record answer. A device id read from it is above 0
// and is spelt by the digits after the leading white space and an optional "+", in full.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<int> id = WebServiceProtocol::readDeviceId(body);
    if (!id)
        return 0;
    qsizetype i = 0;
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body.at(i))))
        ++i;
    if (i < body.size() && body.at(i) == '+')
        ++i;
    qsizetype end = i;
    while (end < body.size() && std::isdigit(static_cast<unsigned char>(body.at(end))))
        ++end;
    // Leading zeros spell the same id.
    while (end - i > 1 && body.at(i) == '0')
        ++i;
    if (*id <= 0 || body.mid(i, end - i) != QByteArray::number(*id))
        std::abort();
    return 0;
}
