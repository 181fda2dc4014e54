#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Builds expected or hand-made binary scene files word by word, so that a
// test reads like the offset tables of the format.
struct ByteBuilder {
    std::vector<std::uint8_t> bytes;

    ByteBuilder& u32(std::uint32_t word)
    {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        return *this;
    }
    ByteBuilder& words(std::initializer_list<std::uint32_t> list)
    {
        for (std::uint32_t word : list) u32(word);
        return *this;
    }
    ByteBuilder& f32(float value)
    {
        std::uint32_t word;
        static_assert(sizeof word == sizeof value);
        __builtin_memcpy(&word, &value, 4);
        return u32(word);
    }
    // The bytes of `text` and, when `terminate`, one zero byte.
    ByteBuilder& str(std::string_view text, bool terminate = true)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        if (terminate) bytes.push_back(0);
        return *this;
    }
    ByteBuilder& zeros(std::size_t count)
    {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    ByteBuilder& padTo4()
    {
        while (bytes.size() % 4 != 0) bytes.push_back(0);
        return *this;
    }
    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes.size()); }
    std::string text() const { return {bytes.begin(), bytes.end()}; }
};
