#pragma once

namespace mivora {

// Tells assistive technology that the main window is an application window (a frame), so
// that screen readers announce its caption when it becomes active. Call once, before the window
// is first shown.
void AnnounceMainWindowAsFrame();

} // namespace mivora
