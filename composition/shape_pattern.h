#pragma once

#include "generation/problem_shape.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace mivora {

// A shape as teachers write it, its numbers named a, b and c: "a+b", "a×b+c", "(a+b)×c",
// "a÷(b−c)". The signs are the school's (× ÷ and the minus sign "−"), and brackets stand exactly
// where the step worked first goes against the usual order (Bracketed). A two-number shape is
// written left to right whatever its order.
QString ShapePattern(const ProblemShape& shape);

// The shape a pattern writes, also with "-", "*" and "/" for − × ÷, full-width signs and
// brackets as a Chinese input method types them, and spaces anywhere: brackets decide the order,
// and without them × ÷ go before + −, otherwise left to right. Nothing for anything else: other
// names or numbers, more than three numbers, unbalanced brackets, brackets that change nothing
// ("(a×b)+c", "(a+b)").
std::optional<ProblemShape> ShapeFromPattern(QStringView pattern);

} // namespace mivora
