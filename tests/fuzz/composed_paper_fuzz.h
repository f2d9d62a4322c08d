#pragma once

#include <cstddef>
#include <cstdint>

// Fuzzes composing a paper: small requests built from the input, every problem judged by the
// brute-force oracle of tests/generation/reference_paper_rules.h, every refusal recounted.
// Aborts where anything disagrees.
void FuzzComposedPaper(const std::uint8_t* data, std::size_t size);
