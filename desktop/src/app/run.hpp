#pragma once

namespace velmarind::app {

// Starts the process: shared state, platform services, the command bridge and
// the window, then runs the event loop until the window closes.
int run(int argc, char** argv);

}  // namespace velmarind::app
