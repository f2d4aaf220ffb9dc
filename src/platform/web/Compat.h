// What the browser toolchain's C++ library (emscripten 3.1.6's libc++) lacks of C++20 and the
// sources use; force-included in every file of the browser build, so the shared sources stay
// plain standard C++.
#pragma once

#include <bit>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

// Floating-point from_chars, on strtod of a copy (the text needs an end for strtod).
template <class F>
requires is_floating_point_v<F> from_chars_result from_chars(const char* first, const char* last,
                                                             F& value) {
    const string text(first, last);
    if (text.empty() || isspace(static_cast<unsigned char>(text[0])) || text[0] == '+')
        return {first, errc::invalid_argument};
    char* end = nullptr;
    const long double parsed = strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    value = static_cast<F>(parsed);
    return {first + (end - text.c_str()), errc{}};
}

}  // namespace std
