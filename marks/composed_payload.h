#pragma once

#include "marks/page_identity.h"
#include "marks/payload_bytes.h"

// How a composed paper's set is written in a page's code.
namespace mivora {

// The format a paper is written in: the second for the first edition, the third for shares.
std::uint8_t ComposedFormat(const PaperRequest& request);

// In fields of its own: a paper of two groups takes about 40 bytes besides its titles.
void WriteComposedFields(const ComposedOrigin& origin, PayloadWriter& writer);
ComposedOrigin ReadComposedFields(PayloadReader& reader, std::uint8_t format);

// As the first format wrote it: its title, then its catalogue JSON deflated. Only read, so that
// pages printed before the second format still grade. Drawn again as the first edition.
ComposedOrigin ReadComposedJson(PayloadReader& reader);

} // namespace mivora
