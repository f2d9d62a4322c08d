#pragma once

#include <QStringView>

// Every key of the catalogue file and of saved papers, once: what a teacher reads in the files.
namespace mivora::keys {

// Any object may say something under this key; it is never read.
inline constexpr QStringView Comment = u"说明";

// A group, in the order a teacher meets them.
inline constexpr QStringView Shapes = u"题目";
inline constexpr QStringView FirstOperand = u"第一个数";
inline constexpr QStringView OtherOperands = u"其余的数";
inline constexpr QStringView Result = u"结果范围";
inline constexpr QStringView Negative = u"允许负值";
inline constexpr QStringView WholeTens = u"整十数"; // every number
inline constexpr QStringView FirstWholeTens = u"第一个数是整十数";
inline constexpr QStringView OtherWholeTens = u"其余的数是整十数";
inline constexpr QStringView WholeHundreds = u"整百数"; // every number
inline constexpr QStringView FirstWholeHundreds = u"第一个数是整百数";
inline constexpr QStringView OtherWholeHundreds = u"其余的数是整百数";
inline constexpr QStringView EitherOrder = u"交换位置也出";
inline constexpr QStringView Distinct = u"运算项不相同";
inline constexpr QStringView TrivialFactors = u"不出乘0乘1除1";
inline constexpr QStringView WithinTables = u"表内乘除";
inline constexpr QStringView TimesWithoutCarry = u"乘法不进位";
inline constexpr QStringView TensAndOnes = u"整十数和一位数";
inline constexpr QStringView OneDigitInTheHead = u"一位数口算乘除";
inline constexpr QStringView Carry = u"进位";
inline constexpr QStringView Borrow = u"退位";
inline constexpr QStringView Division = u"除法";
inline constexpr QStringView DecimalPlaces = u"小数位数";
inline constexpr QStringView Weights = u"份数";
inline constexpr QStringView KindShares = u"三类各占一份";
inline constexpr QStringView Count = u"题数";
inline constexpr QStringView AnswerPlace = u"答题";
inline constexpr QStringView Title = u"标题";

// A paper; its 不出重复的题 is the core's own name of the option (NoRepeatsName).
inline constexpr QStringView Order = u"顺序";
inline constexpr QStringView Groups = u"组";

// The catalogue, and a preset's keys beside those of its group.
inline constexpr QStringView Presets = u"预设";
inline constexpr QStringView Term = u"年级";
inline constexpr QStringView Name = u"名称";

} // namespace mivora::keys
