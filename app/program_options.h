#pragma once

#include <optional>

namespace mivora {

// `mivora --help` and `mivora --version`: answered on the standard output before any window or
// display is needed. The exit code where the arguments asked for one of them, else nothing (the
// window opens, or --grade runs).
std::optional<int> AnswerProgramOptions(int argc, char* argv[]);

} // namespace mivora
