#pragma once
// JsonValue: the small document model of the serving tickets. Typed after the COM variant
// type codes, an object keeps its members in the order they were first added, and ToText
// writes compact text: no blanks or line breaks, the short escape set, whole numbers in
// decimal and fractional numbers with exactly two decimals.
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// x as printf's "%.*f" writes it with `precision` decimals, byte for byte: correctly rounded
// from the exact binary value (ties to even, so 0.125 gives 0.12 and 2.675 gives 2.67), in
// the C locale whatever the process's locale is.
QString PrintfFixed(double x, int precision);

enum JsonKind : std::int32_t {
    kJsonUndefined = -1,
    kJsonNull = 0,
    kJsonString = 1,
    kJsonNumber = 2,
    kJsonBoolean = 3,
    kJsonObject = 4,
    kJsonArray = 5,
};

class JsonValue {
public:
    // Variant type codes the writer knows.
    static constexpr std::uint16_t kTypeNull = 1;
    static constexpr std::uint16_t kTypeInt32 = 3;
    static constexpr std::uint16_t kTypeDouble = 5;
    static constexpr std::uint16_t kTypeString = 8;
    static constexpr std::uint16_t kTypeArray = 0x2000;

    JsonValue() = default;  // null
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    std::uint16_t typeCode() const { return m_type; }
    JsonKind kind() const { return m_kind; }

    // The member named key; a non-object first becomes an empty object, a new key is added
    // as null at the end of the key order, an existing key keeps its place.
    JsonValue& operator[](const QString& key);
    JsonValue& operator[](const char* key) { return (*this)[QString::fromUtf8(key)]; }
    // The member, or nullptr when this is not an object or has no such member.
    const JsonValue* find(const QString& key) const;

    void SetString(const QString& text);
    void SetInt(std::int32_t n);
    void SetDouble(double x);
    void SetBool(bool b);
    // A number of another variant type code: integer codes 2, 16, 20 (signed) and 17, 18,
    // 19, 21 (unsigned) keep the 64 bits as given; floating codes 4, 5, 14 take x.
    void SetNumber(std::uint16_t typeCode, std::int64_t bits, double x = 0.0);
    void MakeArray();
    // Arrays only; a deep copy of value is appended.
    void Append(const JsonValue& value);
    void Assign(const JsonValue& value);
    void Reset();
    // A member that ToText leaves out entirely.
    void SetUndefined();

    // Readers for the channel (serial) and tests.
    std::int64_t intValue() const { return m_nInt; }
    double doubleValue() const { return m_fDouble; }
    bool boolValue() const { return m_bBool; }
    bool isIntegerType() const;
    bool isFloatingType() const;
    QString stringValue() const { return m_string ? *m_string : QString(); }
    std::size_t size() const;  // members of an object, elements of an array
    const JsonValue& at(std::size_t index) const;  // array element

    // Appends the compact text of the value to out.
    void ToText(QString& out) const;
    QString ToText() const;

private:
    struct Object {
        std::map<QString, JsonValue> members;
        std::vector<QString> keyOrder;
    };
    using Array = std::vector<JsonValue>;

    void copyFrom(const JsonValue& other);
    static void quote(const QString& text, QString& out);

    std::uint16_t m_type = kTypeNull;
    JsonKind m_kind = kJsonNull;
    std::int64_t m_nInt = 0;
    double m_fDouble = 0.0;
    bool m_bBool = false;
    std::unique_ptr<QString> m_string;
    std::unique_ptr<Object> m_object;
    std::unique_ptr<Array> m_array;
};
