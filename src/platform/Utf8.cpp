/*
 * Walks UTF-8 text by its lead and continuation bytes. validUtf8Prefix checks each sequence in
 * full; the other functions only tell the two kinds of byte apart, so their answers count
 * characters only in text that is already valid.
 */
#include "platform/Utf8.h"

namespace acre {

std::size_t validUtf8Prefix(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) lo = 0xA0;  // overlong
            if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) lo = 0x90;  // overlong
            if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
        } else {
            return i;
        }
        // A sequence cut off by the end stays out of the prefix: "a" followed by E2 82 gives 1.
        if (n - i < length) return i;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < lo || second > hi) return i;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < 0x80 || next > 0xBF) return i;
        }
        i += length;
    }
    return n;
}

std::size_t utf8PrefixOfChars(std::string_view text, std::size_t chars) {
    // `chars` drops only at lead bytes: for "éa" and 1 it reaches 0 at é, and the loop stops at
    // 'a', offset 2.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!isUtf8Continuation(text[i]) && chars-- == 0) return i;
    return text.size();
}

std::size_t utf8CharCount(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += !isUtf8Continuation(c);
    return n;
}

std::size_t utf8PreviousChar(std::string_view text, std::size_t at) {
    // The decrement comes before the test, so the byte at `at` itself is not read and `at` may
    // equal text.size().
    while (at > 0 && isUtf8Continuation(text[--at])) {
    }
    return at;
}

}  // namespace acre
