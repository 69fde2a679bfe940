#pragma once
// The run status cell. Every routine of the engine takes an ErrorCode by reference,
// returns at once when it is non-zero, and stores a non-zero code to stop the run.
// The termination report prints the message of the final code.

#include <cstdint>

namespace quarl {

using ErrorCode = std::int32_t;

namespace error {
inline constexpr ErrorCode kNone = 0;
inline constexpr ErrorCode kStopped = 4;  // stop requested through the stop file
inline constexpr ErrorCode kTipBelowDeepestLayer = 3;
inline constexpr ErrorCode kTipBelowDeepestLayer2D = 13;
inline constexpr ErrorCode kSingularStiffness = 14;
inline constexpr ErrorCode kWeakRockZeroStrength = 21;
inline constexpr ErrorCode kExtentUnitWeight = 22;
inline constexpr ErrorCode kExtentCohesion = 23;
inline constexpr ErrorCode kExtentFrictionAngle = 24;
inline constexpr ErrorCode kExtentSideFriction = 25;
inline constexpr ErrorCode kExtentSideResistance = 26;
inline constexpr ErrorCode kExtentFrictionAngle2 = 27;
inline constexpr ErrorCode kSiltZeroFriction = 28;
inline constexpr ErrorCode kSiltSlopeAngle = 29;
inline constexpr ErrorCode kSandZeroFriction = 30;
inline constexpr ErrorCode kSandSlopeAngle = 31;
inline constexpr ErrorCode kLoadSettlementE50Zero = 32;
inline constexpr ErrorCode kLoadSettlementCohesionZero = 33;
inline constexpr ErrorCode kTorqueE50Zero = 34;
inline constexpr ErrorCode kTorqueCohesionZero = 35;
inline constexpr ErrorCode kAxialForceConvergence = 36;

// Conditions of this engine's own, with messages of their own in the termination
// report. The runtime file carries the details (file name, line, field) above it.
inline constexpr ErrorCode kNamesFile = 40;        // Names.dat missing or short
inline constexpr ErrorCode kInputFileOpen = 41;    // input data file cannot be opened
inline constexpr ErrorCode kOutputFileCreate = 42; // an output file cannot be created or written
inline constexpr ErrorCode kInputData = 43;        // the input data file is wrong or exceeds a limit
inline constexpr ErrorCode kNotAvailable = 44;     // the input selects an option this build cannot run
inline constexpr ErrorCode kInternal = 45;         // an unexpected failure inside the engine
// Every load case and combination was run, but at least one of them ended without a
// solution (its status line says which: 7, singular stiffness matrix); the others have
// their results.
inline constexpr ErrorCode kCasesFailed = 46;
}  // namespace error

}  // namespace quarl
