/*
 * Holds one value of a ticket document and writes it as compact text. The kind decides which
 * payload field counts, while the type code picks how a number is written. The Set methods and
 * MakeArray clear the old content through Reset before they fill in the new. Children belong to
 * their parent through unique_ptr, which makes a copy a deep one; ToText walks the tree
 * recursively and appends to a single string. Nothing locks here, so a value that changes needs
 * one thread at a time.
 */
#include "tickets/JsonValue.h"

#include <charconv>
#include <stdexcept>

QString PrintfFixed(double x, int precision)
{
    // to_chars is printf's conversion in the C locale; 400 characters hold any double.
    char buffer[400];
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 89 decimals. If the text does not fit, to_chars reports an error and the result is a null
    // string. 2.5 with precision 2 gives "2.50".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

JsonValue::JsonValue(const JsonValue& other) { copyFrom(other); }

JsonValue::JsonValue(JsonValue&& other) noexcept
    : m_type(other.m_type), m_kind(other.m_kind), m_nInt(other.m_nInt), m_fDouble(other.m_fDouble), m_bBool(other.m_bBool),
      m_string(std::move(other.m_string)), m_object(std::move(other.m_object)), m_array(std::move(other.m_array))
{
    // Moving empties the pointers but not the kind, type code or numbers; without this the source
    // would still call itself an object or array with nothing behind it.
    other.Reset();
}

JsonValue& JsonValue::operator=(const JsonValue& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept
{
    if (this == &other)
        return *this;
    m_type = other.m_type;
    m_kind = other.m_kind;
    m_nInt = other.m_nInt;
    m_fDouble = other.m_fDouble;
    m_bBool = other.m_bBool;
    m_string = std::move(other.m_string);
    m_object = std::move(other.m_object);
    m_array = std::move(other.m_array);
    other.Reset();
    return *this;
}

JsonValue::~JsonValue() = default;

void JsonValue::Reset()
{
    m_string.reset();
    m_object.reset();
    m_array.reset();
    m_nInt = 0;
    m_fDouble = 0.0;
    m_bBool = false;
    m_type = kTypeNull;
    m_kind = kJsonNull;
}

void JsonValue::copyFrom(const JsonValue& other)
{
    // Copy into temporaries first, so that assigning a value's own member to it is safe.
    std::unique_ptr<QString> string = other.m_string ? std::make_unique<QString>(*other.m_string) : nullptr;
    std::unique_ptr<Object> object = other.m_object ? std::make_unique<Object>(*other.m_object) : nullptr;
    std::unique_ptr<Array> array = other.m_array ? std::make_unique<Array>(*other.m_array) : nullptr;
    const std::uint16_t type = other.m_type;
    const JsonKind kind = other.m_kind;
    const std::int64_t i = other.m_nInt;
    const double d = other.m_fDouble;
    const bool b = other.m_bBool;
    // From here on nothing can throw: a failed allocation above leaves this value as it was.
    m_string = std::move(string);
    m_object = std::move(object);
    m_array = std::move(array);
    m_type = type;
    m_kind = kind;
    m_nInt = i;
    m_fDouble = d;
    m_bBool = b;
}

void JsonValue::Assign(const JsonValue& value) { copyFrom(value); }

JsonValue& JsonValue::operator[](const QString& key)
{
    // Reset clears the type code too, so it is saved across the call. From then on the kind alone
    // marks the value as an object; a former array, for instance, keeps type code 0x2000.
    if (m_kind != kJsonObject || !m_object) {
        const std::uint16_t type = m_type;  // an object keeps the code it had before
        Reset();
        m_type = type;
        m_kind = kJsonObject;
        m_object = std::make_unique<Object>();
    }
    auto found = m_object->members.find(key);
    if (found != m_object->members.end())
        return found->second;
    // Key order and map grow together, which keeps their sizes equal and ToText out of its
    // fallback loop. Map nodes do not move, so the returned reference survives later insertions,
    // but not a Reset of this value or an assignment to it.
    m_object->keyOrder.push_back(key);
    return m_object->members.emplace(key, JsonValue()).first->second;
}

// Lookup that leaves the value alone, unlike operator[], which would turn a non-object into an
// object and add the missing key. What the pointer refers to stays owned by this value.
const JsonValue* JsonValue::find(const QString& key) const
{
    if (m_kind != kJsonObject || !m_object)
        return nullptr;
    const auto found = m_object->members.find(key);
    return found == m_object->members.end() ? nullptr : &found->second;
}

void JsonValue::SetString(const QString& text)
{
    Reset();
    m_type = kTypeString;
    m_kind = kJsonString;
    m_string = std::make_unique<QString>(text);
}

void JsonValue::SetInt(std::int32_t n)
{
    Reset();
    m_type = kTypeInt32;
    m_kind = kJsonNumber;
    m_nInt = n;
}

void JsonValue::SetDouble(double x)
{
    Reset();
    m_type = kTypeDouble;
    m_kind = kJsonNumber;
    m_fDouble = x;
}

void JsonValue::SetBool(bool b)
{
    Reset();
    m_type = 11;  // VT_BOOL
    m_kind = kJsonBoolean;
    m_bBool = b;
}

// The code is stored unchecked: one that ToText does not know prints nothing. Both payloads are
// set, and the code decides which of them is written.
void JsonValue::SetNumber(std::uint16_t typeCode, std::int64_t bits, double x)
{
    Reset();
    m_type = typeCode;
    m_kind = kJsonNumber;
    m_nInt = bits;
    m_fDouble = x;
}

void JsonValue::MakeArray()
{
    Reset();
    m_type = kTypeArray;
    m_kind = kJsonArray;
    m_array = std::make_unique<Array>();
}

void JsonValue::Append(const JsonValue& value)
{
    if (m_kind != kJsonArray || !m_array)
        throw std::logic_error("JsonValue::Append on a non-array");
    m_array->push_back(value);
}

// The type code stays that of null, so typeCode() cannot tell the two apart and callers must look
// at kind().
void JsonValue::SetUndefined()
{
    Reset();
    m_kind = kJsonUndefined;
}

bool JsonValue::isIntegerType() const
{
    // The same codes as the two integer branches of ToText; a code added in one place is needed in
    // the other.
    switch (m_type) {
    case 2:
    case 3:
    case 16:
    case 20:
    case 17:
    case 18:
    case 19:
    case 21:
        return true;
    default:
        return false;
    }
}

bool JsonValue::isFloatingType() const { return m_type == 4 || m_type == 5 || m_type == 14; }

std::size_t JsonValue::size() const
{
    if (m_kind == kJsonObject && m_object)
        return m_object->members.size();
    if (m_kind == kJsonArray && m_array)
        return m_array->size();
    return 0;
}

const JsonValue& JsonValue::at(std::size_t index) const
{
    if (m_kind != kJsonArray || !m_array)
        throw std::logic_error("JsonValue::at on a non-array");
    // An index past the end throws std::out_of_range, itself a std::logic_error, so one handler
    // covers both failures.
    return m_array->at(index);
}

void JsonValue::quote(const QString& text, QString& out)
{
    out += QLatin1Char('"');
    // Works on UTF-16 units; both halves of a surrogate pair reach the default branch and pass
    // through unchanged.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case 0x08:
            out += QLatin1String("\\b");
            break;
        case 0x0C:
            out += QLatin1String("\\f");
            break;
        case 0x0A:
            out += QLatin1String("\\n");
            break;
        case 0x0D:
            out += QLatin1String("\\r");
            break;
        case 0x09:
            out += QLatin1String("\\t");
            break;
        default:
            out += c;  // everything else unchanged: no \u escapes
        }
    }
    out += QLatin1Char('"');
}

void JsonValue::ToText(QString& out) const
{
    switch (m_kind) {
    case kJsonNull:
        out += QLatin1String("null");
        break;
    case kJsonString:
        quote(stringValue(), out);
        break;
    case kJsonNumber:
        switch (m_type) {
        case 2:
        case 3:
        case 16:
        case 20:
            out += QString::number(static_cast<qlonglong>(m_nInt));
            break;
        case 17:
        case 18:
        case 19:
        case 21:
            // The stored bits are read as unsigned here: -1 under code 21 comes out as
            // 18446744073709551615, under code 20 as -1.
            out += QString::number(static_cast<qulonglong>(static_cast<std::uint64_t>(m_nInt)));
            break;
        case 4:
        case 5:
        case 14:
            out += PrintfFixed(m_fDouble, 2);  // "%.*f" with precision 2
            break;
        default:
            break;  // an unknown number code writes nothing
        }
        break;
    case kJsonBoolean:
        out += m_bBool ? QLatin1String("true") : QLatin1String("false");
        break;
    case kJsonObject: {
        out += QLatin1Char('{');
        bool first = true;
        auto member = [&](const QString& key, const JsonValue& value) {
            // Leaving before first is cleared keeps the commas right: with a undefined and b set
            // to 1 the text is {"b":1}.
            if (value.m_kind == kJsonUndefined)
                return;
            if (!first)
                out += QLatin1Char(',');
            first = false;
            quote(key, out);
            out += QLatin1Char(':');
            value.ToText(out);
        };
        if (m_object) {
            for (const QString& key : m_object->keyOrder) {
                const auto found = m_object->members.find(key);
                if (found != m_object->members.end())
                    member(key, found->second);
            }
            // Members the key order misses (none are made here) follow in key order.
            if (m_object->keyOrder.size() != m_object->members.size()) {
                for (const auto& [key, value] : m_object->members) {
                    bool listed = false;
                    for (const QString& k : m_object->keyOrder)
                        listed = listed || k == key;
                    if (!listed)
                        member(key, value);
                }
            }
        }
        out += QLatin1Char('}');
        break;
    }
    case kJsonArray:
        out += QLatin1Char('[');
        if (m_array) {
            for (std::size_t i = 0; i < m_array->size(); ++i) {
                if (i)
                    out += QLatin1Char(',');
                (*m_array)[i].ToText(out);
            }
        }
        out += QLatin1Char(']');
        break;
    case kJsonUndefined:
        break;
    }
}

QString JsonValue::ToText() const
{
    QString out;
    ToText(out);
    return out;
}
