#pragma once
// Numbers as the game writes them in texts: the shortest digits that read back as the same
// value, "." as the decimal point whatever the locale, no trailing zeros (1, 2.5, -0.25).
// Plain decimals from 0.0001 up to below 1e15, exponent form outside ("1e+15", "1e-05");
// "NaN", "Infinity" and "-Infinity" for the non-finite values; negative zero is written "0".
#include <string>

namespace game {

std::string formatNumber(float value);
std::string formatNumber(double value);

}  // namespace game
