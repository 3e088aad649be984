// The print service's status reply, any bytes up to the largest reply read at once.
#include "tickets/PrintStatus.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(qv::tickets::kStatusReplyMax) * 4)
        return 0;
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString message = qv::tickets::StatusReplyMessage(reply);
    // The message never grows past what the reply can describe: per character at most one
    // of the longest status texts.
    if (message.size() > (reply.size() / 2 + 1) * 512)
        std::abort();
    return 0;
}
