#pragma once
// Simplified-to-traditional Chinese mapping of UTF-16 text.

#include <string>
#include <string_view>

// Chinese to traditional: the text with its simplified characters replaced by traditional ones.
// The result always has the length of the input: where the mapping would change the length
// (or the service is unavailable) the characters concerned stay as they are.
std::u16string zh_to_traditional(std::u16string_view text);
