#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// What `DateTime` and `TimeSpan` share in reading a format such as "yyyy-MM-dd 'at' HH:mm".
namespace Engine::TimePicture {

/// A run of one field letter ("MM" is 'M', 2), or one literal character (width 0).
struct Token {
    char letter;
    int width;
};

std::vector<Token> Tokenize(std::string_view picture, std::string_view fieldLetters);

/// The first `width` decimals of the second in which `ticks` lies.
std::string FractionDigits(int64_t ticks, int width);
/// The ticks that the decimals of a second stand for.
int64_t FractionTicks(std::string digits);

} // namespace Engine::TimePicture
