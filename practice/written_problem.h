#pragma once

#include "generation/operation.h"
#include "generation/problem_shape.h"

#include <QString>
#include <optional>

namespace mivora {

// A problem of two numbers as its paper wrote it, read back from that text: "37+45=" or a 填空
// "37+(    )=82", whose left-out number is the expected answer.
struct WrittenProblem
{
    Operation operation = Operation::Addition;
    int left = 0;
    int right = 0;
    bool fillIn = false;

    bool operator==(const WrittenProblem&) const = default;
};

// The problem `text` asks, with `expected` its answer as the answer page writes it; nothing for
// a problem of more numbers or a text no paper writes.
std::optional<WrittenProblem> ReadWrittenProblem(const QString& text, const QString& expected);

// A problem of three or four numbers to work, as its paper wrote it: "25×4+75÷3=",
// "360÷[(12+6)×2]=".
struct WrittenSteps
{
    ProblemShape shape;
    Operands operands{};

    bool operator==(const WrittenSteps&) const = default;
};

// The shape and numbers `text` writes, the order its brackets give; nothing for a problem of two
// numbers, a 填空 or a text no paper writes.
std::optional<WrittenSteps> ReadWrittenSteps(const QString& text);

} // namespace mivora
