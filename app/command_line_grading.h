#pragma once

namespace mivora {

// `mivora --grade FILE… [--csv OUT]`: grading without a window, for scripts; the exit code.
int GradeFromCommandLine(int argc, char* argv[]);

} // namespace mivora
