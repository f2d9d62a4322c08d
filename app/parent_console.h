#pragma once

namespace mivora {

// A windowed Windows program has no console: where its output is not redirected to a file or a
// pipe, it writes to the console it was started from, in UTF-8. Nothing elsewhere.
void UseParentConsole();

} // namespace mivora
