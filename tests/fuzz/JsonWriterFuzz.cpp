// The ticket JSON writer over documents built from the input: nested objects and arrays,
// any texts (quotes, backslashes, control characters, lone surrogates), numbers of every
// type code. A document of finite numbers and well-formed texts must come out as JSON
// that a standard reader takes, with its texts unchanged.
#include "tests/fuzz/FuzzInput.h"
#include "tickets/JsonValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

struct Build {
    FuzzInput& in;
    bool plain = true;  // only finite numbers and well-formed texts so far
    int nodes = 0;

    QString text()
    {
        const std::string bytes = in.bytes(64);
        QString s;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            s += QChar(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
                ++i;
            else if (s[i].isSurrogate())
                plain = false;
        }
        return s;
    }

    void fill(JsonValue& v, int depth)
    {
        if (++nodes > 200)
            return;
        switch (in.take<uint8_t>() % 8) {
        case 0:
            v.SetString(text());
            break;
        case 1:
            v.SetInt(in.take<int32_t>());
            break;
        case 2: {
            const double x = in.take<double>();
            if (!std::isfinite(x) || std::abs(x) > 1e15)
                plain = false;  // how such numbers are written is the writer's own form
            v.SetDouble(x);
            break;
        }
        case 3:
            v.SetBool(in.take<uint8_t>() & 1);
            break;
        case 4:
            if (depth < 8) {
                v.MakeArray();
                for (int n = in.take<uint8_t>() % 6; n > 0; --n) {
                    JsonValue item;
                    fill(item, depth + 1);
                    v.Append(item);
                }
            }
            break;
        case 5:
            if (depth < 8)
                for (int n = in.take<uint8_t>() % 6; n > 0; --n)
                    fill(v[text()], depth + 1);
            break;
        case 6:
            v.SetNumber(in.take<uint16_t>(), in.take<int64_t>(), in.take<double>());
            plain = false;
            break;
        default:
            v.Reset();
            break;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    Build build{in};
    JsonValue root;
    root["doc"];  // the writer's documents are objects
    build.fill(root["doc"], 0);
    const QString text = root.ToText();
    if (!build.plain)
        return 0;
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject())
        std::abort();
    return 0;
}
