#pragma once
// Codes of the warnings that carry no ErrorCode of their own: stable numbers under
// which the results data file lists them (docs/results-json.md keeps the table). The
// warnings that do set an ErrorCode (a depth beyond the extent of a soil curve, 22 to
// 27) are listed under that code. Every code here is at least kFirstWarningCode and
// below WarningTally::kCodes.

#include <string_view>

#include "core/error_code.h"

namespace quarl {

namespace warning {
inline constexpr ErrorCode kFirstWarningCode = 100;
// Warnings of the pile analysis.
inline constexpr ErrorCode kNoClosure = 101;         // "NO CLOSURE OF A LLP AFTER n ITERATIONS"
inline constexpr ErrorCode kUserCurvesShort = 102;   // user p-y curves end above a node
// Pile-head limit warnings (a head displacement beyond the end of its curve).
inline constexpr ErrorCode kBearingFailure = 111;
inline constexpr ErrorCode kBearingMaximum = 112;
inline constexpr ErrorCode kPullOutFailure = 113;
inline constexpr ErrorCode kPullOutMaximum = 114;
inline constexpr ErrorCode kTorsionFailure = 115;
inline constexpr ErrorCode kTorsionMaximum = 116;
// The outcome of the cap solution of a case, from its status line.
inline constexpr ErrorCode kPartialLoad = 121;       // status line 2
inline constexpr ErrorCode kNoCapConvergence = 122;  // status line 3
inline constexpr ErrorCode kNoPileConvergence = 123; // status line 6
inline constexpr ErrorCode kSingularMatrix = 124;    // status line 7
}  // namespace warning

// The one-line text of a warning code of the table above; empty for any other code.
std::string_view WarningCodeText(ErrorCode code);

// The warning code of a case's status line (0 for lines 1 and 9, which warn of nothing).
ErrorCode StatusLineWarning(int status_line);

}  // namespace quarl
