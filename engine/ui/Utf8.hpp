#pragma once
// UTF-8 decoding for texts. Malformed bytes decode as U+FFFD one byte at a
// time, so a broken language file still shows something where it broke.

#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the code point starting at byte offset i and moves i past it.
char32_t next(std::string_view text, std::size_t& i);
/// Every code point of the text.
std::u32string decode(std::string_view text);
/// Appends the UTF-8 encoding of one code point.
void append(std::string& out, char32_t codepoint);
/// Number of code points in the text.
std::size_t length(std::string_view text);

}  // namespace engine::utf8

namespace engine::utf8 {

/// Han, kana, CJK punctuation and full-width forms: one em wide, and a line may break on either side.
bool isWide(char32_t codepoint);
/// Closing punctuation a line must not start with ("，。！？）」" and the like).
bool isClosingPunctuation(char32_t codepoint);

}  // namespace engine::utf8
