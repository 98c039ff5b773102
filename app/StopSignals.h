// StopSignals: SIGINT and SIGTERM end any run — windowed or headless, with or without a frame
// limit — the way closing the window does: the frame loop sees the request at its next frame and
// the game shuts down normally, so the analytics and the save are written out. A second signal
// while that runs ends the process at once.
#pragma once

namespace app {

// Installs the handlers and keeps SDL from installing its own over them.
void InstallStopSignals();
// Whether SIGINT or SIGTERM came since InstallStopSignals.
bool StopSignalReceived();

}  // namespace app
