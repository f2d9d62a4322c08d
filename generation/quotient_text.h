#pragma once

#include <string>

namespace mivora {

// A quotient as the sheet shows it: rounded to 15 significant digits, always in plain decimal
// with "." as the point, without trailing zeros, and without a point when it is whole. The
// values no division of two operands gives are written "nan", "inf" and "-inf".
std::string QuotientText(double quotient);

} // namespace mivora
