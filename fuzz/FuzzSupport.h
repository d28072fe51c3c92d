#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace beatfall::fuzz {

// A broken promise of the code under test: libFuzzer keeps the input that made it and stops.
[[noreturn]] inline void fail(std::string_view what) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void check(bool holds, std::string_view what) {
    if (!holds) fail(what);
}

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const unsigned char> bytesOf(const std::uint8_t* data, std::size_t size) { return {data, size}; }

// The messages are still built (so their formatting is exercised) but not written: writing them would dominate
// the time of every execution.
inline void silenceLog() {
    Log::setSink([](LogLevel, std::string_view) {});
}

}  // namespace beatfall::fuzz
