// The exit statuses of qv620.
#pragma once

namespace qv::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // the command ran and could not do what was asked
inline constexpr int kExitUsage = 2;    // the command line was wrong: nothing was done

}  // namespace qv::cli
