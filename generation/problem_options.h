#pragma once

#include "generation/operation.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace mivora {

// Which problems a teacher wants beyond the three fields. Each is off by default, and a run
// whose operation none of them concerns is exactly the run without options.
enum class CarryRule { Any, Never, Always };  // addition: 不限 / 不进位 / 必须进位
enum class BorrowRule { Any, Never, Always }; // subtraction: 不限 / 不退位 / 必须退位
enum class DivisionForm { Decimal, Exact, Remainder }; // division: 小数 / 只出整除 / 有余数

struct ProblemOptions
{
    CarryRule carry = CarryRule::Any;
    BorrowRule borrow = BorrowRule::Any;
    DivisionForm division = DivisionForm::Decimal;
    bool noRepeats = false; // no two problems with the same operands in the same order

    // Whether any option changes which problems `operation` draws.
    bool concern(Operation operation) const;
    // The name of the choice made for `option` ("不进位"); empty where it is the default.
    std::string_view choiceName(OperationOption option) const;

    bool operator==(const ProblemOptions&) const = default;
};

// What the options are called, in the dialog and on paper, by their enumerators' order.
inline constexpr std::array<std::string_view, 3> CarryNames{"不限", "不进位", "必须进位"};
inline constexpr std::array<std::string_view, 3> BorrowNames{"不限", "不退位", "必须退位"};
inline constexpr std::array<std::string_view, 3> DivisionNames{"小数", "只出整除", "有余数"};
inline constexpr std::string_view NoRepeatsName = "不出重复的题";

// Whether adding a and b (whole numbers) carries in any column: the column's digits and the
// carry into it reach 10. The first column that carries (or borrows) takes none in from the
// column before it, so there is one somewhere exactly where some column's own digits call for
// it. Inline: counting a group's problems asks it of millions of pairs.
constexpr bool Carries(int a, int b)
{
    for (; a > 0 || b > 0; a /= 10, b /= 10) {
        if (a % 10 + b % 10 >= 10)
            return true;
    }
    return false;
}

// Whether taking the smaller of a and b (whole numbers) from the larger borrows in any column.
constexpr bool Borrows(int a, int b)
{
    if (a < b)
        std::swap(a, b);
    for (; b > 0; a /= 10, b /= 10) {
        if (a % 10 < b % 10)
            return true;
    }
    return false;
}

} // namespace mivora
