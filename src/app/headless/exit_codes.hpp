#pragma once
// The program's exit codes, the same for every command: 0 when it ended normally.

namespace app {

// It could not run: no window or GL context, content that does not load, a screenshot that
// could not be saved, a crash report's folder... The reason is on stderr and in the log.
inline constexpr int kCouldNotRun = 1;
// A mistake on the command line (an option, a value, a folder that cannot be used).
inline constexpr int kUsageError = 2;

}  // namespace app
