#pragma once

// Carrying and borrowing worked out column by column, as a pupil does, for the tests to check
// the program's problems against.
namespace fixtures {

// Whether a + b carries in some column.
inline bool CarriesByHand(int a, int b)
{
    for (int carry = 0; a > 0 || b > 0; a /= 10, b /= 10) {
        carry = (a % 10 + b % 10 + carry) >= 10 ? 1 : 0;
        if (carry)
            return true;
    }
    return false;
}

// Whether a − b (a ≥ b) borrows in some column.
inline bool BorrowsByHand(int a, int b)
{
    for (; b > 0; a /= 10, b /= 10) {
        if (a % 10 < b % 10)
            return true;
    }
    return false;
}

} // namespace fixtures
