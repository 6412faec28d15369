#include "webservice/WebServiceProtocol.h"

#include <cstdlib>

// The bytes are the body of a list-accounts answer. Whatever it holds, every account read has an
// id of the service's own (above 0).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const WebServiceProtocol::AccountsAnswer answer = WebServiceProtocol::readAccounts(body);
    if (!answer.isJson && !answer.accounts.isEmpty())
        std::abort();
    for (const AccountRecord &account : answer.accounts) {
        if (account.id <= 0)
            std::abort();
    }
    return 0;
}
