#pragma once
// Takes typed values off the front of a fuzzer's input; past the end everything reads 0.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}

    template <typename T>
    T take()
    {
        T value{};
        const size_t n = m_left < sizeof(T) ? m_left : sizeof(T);
        if (n > 0)
            std::memcpy(&value, m_data, n);
        m_data += n;
        m_left -= n;
        return value;
    }
    // Up to `most` bytes, the count taken from the input first.
    std::string bytes(size_t most)
    {
        size_t n = take<uint16_t>() % (most + 1);
        if (n > m_left)
            n = m_left;
        std::string out(reinterpret_cast<const char*>(m_data), n);
        m_data += n;
        m_left -= n;
        return out;
    }
    std::string rest()
    {
        std::string out(reinterpret_cast<const char*>(m_data), m_left);
        m_data += m_left;
        m_left = 0;
        return out;
    }
    bool empty() const { return m_left == 0; }

private:
    const uint8_t* m_data;
    size_t m_left;
};
