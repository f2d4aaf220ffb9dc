// UTF-8: checks for text that comes from files, and the character steps of valid text (the
// one place that knows how its bytes are laid out).
#pragma once

#include <cstddef>
#include <string_view>

namespace acre {

// Length in bytes of the longest well-formed UTF-8 prefix of `text` (no overlong forms, no
// surrogates, nothing above U+10FFFF); equal to text.size() exactly when all of it is valid.
std::size_t validUtf8Prefix(std::string_view text);
inline bool isValidUtf8(std::string_view text) {
    return validUtf8Prefix(text) == text.size();
}
// Length in bytes of the first `chars` characters of valid UTF-8 `text` (all of it when it
// has no more), so that a cut never splits a character.
std::size_t utf8PrefixOfChars(std::string_view text, std::size_t chars);
// A byte that continues a character (10xxxxxx), never one that starts it.
inline bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
// The characters of valid UTF-8 `text`.
std::size_t utf8CharCount(std::string_view text);
// The byte offset of the character before byte offset `at` (0 at the start).
std::size_t utf8PreviousChar(std::string_view text, std::size_t at);

}  // namespace acre
