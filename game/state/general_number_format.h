#pragma once
// Numbers in the general format of the game's ability texts: up to seven significant digits,
// no trailing zeros, no decimal point for whole numbers, "." as the decimal point whatever the
// locale (1.5, 25, 0.3333333). Exponent form once the exponent is below -4 or at least 7
// (1.234568E+07, 1E-05); "NaN", "Infinity", "-Infinity"; negative zero is written "0".
#include <string>

namespace game {

std::string formatGeneral(float value);

}  // namespace game
