// The one exported function of the engine library.
#include <filesystem>
#include <system_error>

#include "engine/quarl_engine.h"
#include "engine/run_engine.h"

extern "C" int32_t IQUARL(int32_t key) {
  if (key != QUARL_ENGINE_KEY) return QUARL_STATUS_WRONG_KEY;
  quarl::ErrorCode status = 0;
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  quarl::RunEngine(ec ? std::filesystem::path(".") : cwd, status);
  return status;
}
