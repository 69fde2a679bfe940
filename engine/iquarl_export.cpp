// The one exported function of the engine library.
#include <filesystem>
#include <system_error>

#include "engine/quarl_engine.h"
#include "core/error_code.h"
#include "engine/run_engine.h"

// The public header's codes are the engine's own.
static_assert(QUARL_STATUS_STOPPED == quarl::error::kStopped);
static_assert(QUARL_STATUS_TIP_BELOW_SOIL == quarl::error::kTipBelowDeepestLayer);
static_assert(QUARL_STATUS_TIP_BELOW_SOIL_2D == quarl::error::kTipBelowDeepestLayer2D);
static_assert(QUARL_STATUS_SINGULAR == quarl::error::kSingularStiffness);
static_assert(QUARL_STATUS_SOIL_DATA_FIRST == quarl::error::kWeakRockZeroStrength);
static_assert(QUARL_STATUS_SOIL_DATA_LAST == quarl::error::kAxialForceConvergence);
static_assert(QUARL_STATUS_NAMES_FILE == quarl::error::kNamesFile);
static_assert(QUARL_STATUS_INPUT_FILE_OPEN == quarl::error::kInputFileOpen);
static_assert(QUARL_STATUS_OUTPUT_FILE == quarl::error::kOutputFileCreate);
static_assert(QUARL_STATUS_INPUT_DATA == quarl::error::kInputData);
static_assert(QUARL_STATUS_NOT_AVAILABLE == quarl::error::kNotAvailable);
static_assert(QUARL_STATUS_INTERNAL == quarl::error::kInternal);

extern "C" int32_t IQUARL(int32_t key) {
  if (key != QUARL_ENGINE_KEY) return QUARL_STATUS_WRONG_KEY;
  quarl::ErrorCode status = 0;
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  quarl::RunEngine(ec ? std::filesystem::path(".") : cwd, status);
  return status;
}
