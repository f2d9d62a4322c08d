#pragma once

#include "generation/paper_request.h"
#include "marks/page_identity.h"

#include <QString>
#include <optional>

namespace mivora {

// The rules a fresh problem of `kind` is drawn by, where it was asked in a set drawn from
// `origin`: a composed paper's group of that heading, or (for a heading-less group) its first
// group of the problem's `operation`; a sheet's request and options, narrowed to the kind
// ("进位加法": every sum carries). Nothing where the set holds no such rules.
std::optional<ProblemGroup> RulesOfKind(const SetOrigin& origin, const QString& kind,
                                        std::optional<Operation> operation);

} // namespace mivora
