#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers in the text files and text output of the analyses, written and
// read the same way under every locale ("120.000", never "120,000").

// `value` with `decimals` digits after the point; "inf", "-inf" or "nan"
// for values that are not finite.
std::string FormatFixed(double value, int decimals);
std::string FormatInteger(int64_t value);

// The whole text must be the number (surrounding blanks allowed); false
// otherwise, and for values out of range.
bool ParseInteger(std::string_view text, int64_t& value);
bool ParseDecimal(std::string_view text, double& value);
