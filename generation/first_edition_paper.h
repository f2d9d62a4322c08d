#pragma once

#include "generation/composed_paper.h"

namespace mivora {

// The paper `request` asks for, drawn as the first edition drew it (PaperEdition::First): each
// problem uniformly from all of its group's problems; without repeats, a group refused where
// the groups before it happened to leave it too few.
PaperOutcome ComposeFirstEdition(const PaperRequest& request, RandomSource& source);

} // namespace mivora
