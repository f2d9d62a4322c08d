#pragma once

#include "generation/limits.h"
#include "generation/problem_options.h"
#include "generation/problem_shape.h"

#include <string>
#include <vector>

namespace mivora {

// Whole numbers from `low` to `high`, both included, within 0–999; what reaches outside 0–999
// counts only for its part within. A range with low above high holds nothing.
struct NumberRange
{
    int low = 0;
    int high = 0;

    bool operator==(const NumberRange&) const = default;
};

// What every problem of a group obeys.
struct GroupRules
{
    NumberRange firstOperand{0, 99};  // a
    NumberRange otherOperands{0, 99}; // b and c
    // Every step's result, the answer as well as the intermediate one.
    NumberRange result{0, 100};
    bool allowNegative = false; // a result may also lie from −result.high to −1
    // 整十数, a multiple of 10 above 0: the first number (a), the others (b and c), or all.
    bool firstWholeTens = false;
    bool otherWholeTens = false;
    // 整百数, a multiple of 100 above 0 (整千数 among them: 7000−2000), the same way.
    bool firstWholeHundreds = false;
    bool otherWholeHundreds = false;
    // 交换位置也出: a two-number + or × whose numbers fit the ranges the other way round is
    // accepted too (4×8 beside 8×4 where a is 7–9 and b 1–9).
    bool eitherOrder = false;
    bool distinctOperands = false; // no two operands of a problem of two or three numbers equal
    bool noTrivialFactors = false; // no factor 0 or 1, no divisor 1
    // 表内乘除: every × within the multiplication tables (factors 1–9), every ÷ a divisor and a
    // (whole) quotient of 1–9.
    bool withinTables = false;
    // 乘法不进位: every × step has a one-digit factor, and no digit of the other factor times
    // it reaches ten (23×3, 40×2; not 24×4): 两位数乘一位数 as 口算.
    bool timesWithoutCarry = false;
    // 整十数和一位数: every + step a whole ten and a one-digit number (30+5, 5+30), every − step
    // a number less the whole ten or the one-digit number it is made of (35−5, 35−30).
    bool tensAndOnes = false;
    // 一位数口算乘除: every × has a one-digit factor and the other is a whole ten, hundred or
    // thousand of one digit (30×4, 200×5, 3000×2) or no digit of it reaches ten with it (12×3);
    // every whole ÷ has a one-digit divisor that divides each digit of the dividend (96÷3,
    // 800÷4) or the dividend without its zeros within the tables (4200÷7); one with a remainder
    // or a decimal, a one-digit divisor.
    bool oneDigitInTheHead = false;
    CarryRule carry = CarryRule::Any;            // for every + step
    BorrowRule borrow = BorrowRule::Any;         // for every − step
    DivisionForm division = DivisionForm::Exact; // a two-number ÷; inside three numbers, whole
    // A 小数 quotient ends within this many decimal places, and the quotient itself lies in the
    // result range.
    int decimalPlaces = 2;
    // Where a paper of the first edition is drawn again (PaperEdition): no 0÷b, and a 小数
    // quotient as that edition took it, of any length, its whole part in the result range.
    bool firstEdition = false;

    bool operator==(const GroupRules&) const = default;
};

// Where the pupil writes: 求结果 / 填空 / 求结果和填空各半 (the 1st, 3rd… 求结果).
enum class AnswerPlace { Result, FillIn, Half };

// One group of a composed paper: its problems are drawn from every problem of its shapes that
// its rules accept.
struct ProblemGroup
{
    std::vector<ProblemShape> shapes;
    GroupRules rules;
    int problemCount = 0;
    AnswerPlace answerPlace = AnswerPlace::Result;
    std::string title; // printed above the group: "20以内的进位加法"; may be empty
    // How many shares of the group's problems each shape of `shapes` gives (ShapeShares), 1 to
    // MostShapeWeight; empty where each gives one. A shape listed twice gives both.
    std::vector<int> weights{};
    // 三类各占一份: the kinds of working among its shapes (WorkingKind) give equal shares, each
    // kind's shapes theirs of it by their weights; otherwise each shape gives its own.
    bool kindsInEqualShares = false;

    bool operator==(const ProblemGroup&) const = default;
};

// The shares the shape listed at `listed` gives: its own weight, or 1.
inline int WeightOf(const ProblemGroup& group, std::size_t listed)
{
    return listed < group.weights.size() ? group.weights[listed] : 1;
}

// InTurn keeps the groups one after another; Shuffled mixes every problem of the paper.
enum class GroupOrder { InTurn, Shuffled };

// How a paper's problems are drawn. A page's code names the edition it was printed under, so
// that the page is drawn again exactly as it was printed, whatever the program draws now.
//   First: each problem of a group drawn from all of its problems, its shapes in the shares
//   their counts make; the blank of a 填空 placed by its operands' sum; no 0÷b.
//   Shares: each shape of a group gets its share of the group's problems (ShapeShares); a
//   refusal decided before anything is drawn; the blank drawn among the places it may take.
enum class PaperEdition { First, Shares };

// A 组卷 as the teacher composed it.
struct PaperRequest
{
    std::vector<ProblemGroup> groups;
    GroupOrder order = GroupOrder::InTurn;
    bool noRepeats = false; // 不出重复的题: no two problems of the paper the same
    PaperEdition edition = PaperEdition::Shares;

    bool operator==(const PaperRequest&) const = default;
};

} // namespace mivora
