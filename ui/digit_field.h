#pragma once

class QLineEdit;

namespace mivora {

// Lets only the digits 0 to 9 into a parameter field. A typed character other than a digit or
// Backspace is discarded; shortcuts and cursor keys work as usual. Text arriving any other way
// (pasted, dropped, from an input method) is taken only when the field then holds 0 to 3 digits.
void MakeDigitField(QLineEdit* field);

} // namespace mivora
