#pragma once
// Envelope options of the load cases or of the load combinations.

#include <array>
#include <cstdint>

#include "core/result_column_titles.h"

namespace quarl {

struct EnvelopeOptions {
  std::int32_t envelope_flag = 0;          // >= 1: envelopes are produced
  std::int32_t envelope_print_option = 0;  // as print_option of a case
  std::int32_t envelope_print_every = 0;   // as print_every of a case
  std::int32_t list_option = 0;            // read by the analysis driver
  // Columns of the envelope tables along the piles (> 0 printed); read only when
  // envelope_flag > 0.
  std::array<std::int32_t, kResultColumnCount> envelope_result_columns{};
};

}  // namespace quarl
