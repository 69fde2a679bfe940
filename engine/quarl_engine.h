// Public interface of the quarl analysis engine (libquarl_engine.so).
//
// A caller writes Names.dat (27 lines of file names) into its current working
// directory, writes the input data file that Names.dat names, and calls IQUARL once
// per analysis. The engine is not re-entrant: call it from one thread and wait.
#ifndef QUARL_ENGINE_H
#define QUARL_ENGINE_H

#include <stdint.h>

// Guard key: IQUARL does nothing and returns QUARL_STATUS_WRONG_KEY for any other value.
#define QUARL_ENGINE_KEY 740119

// Statuses a caller can act on. Every other non-zero value is an analysis error whose
// message the engine writes into the runtime file's termination report.
#define QUARL_STATUS_COMPLETED 0
#define QUARL_STATUS_WRONG_KEY 1
#define QUARL_STATUS_STOPPED 4

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) int32_t IQUARL(int32_t key);

#ifdef __cplusplus
}
#endif

#endif  // QUARL_ENGINE_H
