#pragma once

#include <cstddef>

// How large the numbers a teacher enters may be, wherever they are entered, checked or read back
// from a page's code.
namespace mivora {

// A parameter of the plain sheet has at most three digits: 0 to 999.
inline constexpr std::size_t LongestParameter = 3;
inline constexpr int LargestParameter = 999;

// The largest number on a composed paper, operand or result, 万以内 as the units from 二年级下
// on count (7000−2000, 40×50); results may reach its negative.
inline constexpr int LargestNumber = 9999;

// The most problems a paper holds, as a sheet's 题数, and the most groups it is made of: a paper
// is one sheet's worth of practice, and larger requests are refused before anything is drawn.
inline constexpr int MostPaperProblems = 999;
inline constexpr int MostPaperGroups = 20;

// The most problems one group asks for, as the window's 题数.
inline constexpr int MostGroupProblems = 999;

// The decimal places a 小数 quotient of a composed paper may end within.
inline constexpr int FewestDecimalPlaces = 1;
inline constexpr int MostDecimalPlaces = 3;

// The most shares one shape of a group gives (ProblemGroup::weights).
inline constexpr int MostShapeWeight = 99;

} // namespace mivora
