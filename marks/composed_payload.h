#pragma once

#include "marks/page_identity.h"
#include "marks/payload_bytes.h"

// How a composed paper's set is written in a page's code.
namespace mivora {

// In fields of its own: a paper of two groups takes about 40 bytes besides its titles.
void WriteComposedFields(const ComposedOrigin& origin, PayloadWriter& writer);
ComposedOrigin ReadComposedFields(PayloadReader& reader);

// As the first format wrote it: its title, then its catalogue JSON deflated. Only read, so that
// pages printed before the second format still grade.
ComposedOrigin ReadComposedJson(PayloadReader& reader);

} // namespace mivora
