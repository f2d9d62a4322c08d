#pragma once

#include <QRect>
#include <QSize>

// Where every control of the main window sits, in logical pixels from the top-left corner of the
// client area. The layout is fixed: it does not follow the window's size.
namespace mivora::layout {

constexpr QSize ClientArea{976, 603};

constexpr QRect OptionAddition{8, 8, 33, 17};
constexpr QRect OptionSubtraction{56, 8, 33, 17};
constexpr QRect OptionMultiplication{104, 8, 33, 17};
constexpr QRect OptionDivision{152, 8, 33, 17};

// The separators are one pixel wide and run down the whole strip.
constexpr QRect OperationSeparator{200, 0, 1, 32};
constexpr QRect ResultSeparator{400, 0, 1, 32};
constexpr QRect OperandSeparator{552, 0, 1, 32};

constexpr QRect ResultLimitLabel{208, 11, 57, 17};
constexpr QRect ResultLimitField{264, 8, 33, 18};
constexpr QRect AllowNegativeBox{312, 8, 73, 17};
constexpr QRect OperandRangeLabel{424, 11, 57, 17};
constexpr QRect OperandRangeField{496, 8, 33, 18};
constexpr QRect ProblemCountLabel{576, 11, 41, 17};
constexpr QRect ProblemCountField{624, 8, 33, 18};

constexpr QRect GenerateButton{680, 8, 65, 17}; // shared by the four generate buttons
constexpr QRect SaveButton{768, 8, 73, 17};
constexpr QRect SupportButton{864, 8, 73, 17};

constexpr QRect Panel{0, 32, 977, 569};
constexpr QRect SupportPicture{0, 32, 980, 570};

} // namespace mivora::layout
