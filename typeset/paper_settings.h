#pragma once

#include <array>
#include <string_view>

namespace mivora {

// How the problems are set on paper.
enum class PaperForm {
    Horizontal, // 横式: "37+45=" and a line to write the answer on
    Vertical,   // 竖式: written calculation, operands over one another, long division
    FillIn,     // 填空: one number of the problem left as a blank "(    )"
};

// Where a set's answers go.
enum class AnswerPlacement {
    AfterEachSheet, // each sheet's answers on pages of their own right after it
    AtTheEnd,       // every sheet's answers together after the last sheet
    None,
};

// The paper a set is printed on: the form, how many different sheets, where their answers go.
struct PaperSettings
{
    PaperForm form = PaperForm::Horizontal;
    int copies = 1; // 份数, 1 to MostCopies
    AnswerPlacement answers = AnswerPlacement::AfterEachSheet;

    bool operator==(const PaperSettings&) const = default;
};

inline constexpr int MostCopies = 60;

// Their names in the preview's 版式 panel, by the enumerators' order.
inline constexpr std::array<std::string_view, 3> PaperFormNames{"横式", "竖式", "填空"};
inline constexpr std::array<std::string_view, 3> AnswerPlacementNames{"每份之后", "全部放在最后",
                                                                      "不要"};

} // namespace mivora
