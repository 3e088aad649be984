// The language-file reader over any bytes: decoding by byte-order mark, the header lines,
// the string table with its escapes and limits.
#include "app/LanguageFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = qv::lang::decodeLanguageBytes(bytes);
    const qv::lang::LanguageFileContent content = qv::lang::parseLanguageText(text);
    for (const auto& [id, value] : content.texts) {
        // The reader keeps at most 511 characters of a text.
        if (value.size() > 511)
            std::abort();
        (void)id;
    }
    return 0;
}
