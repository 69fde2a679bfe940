#include "results/equivalent_stiffness_writer.h"

#include <algorithm>
#include <tuple>

#include "core/report_format.h"

namespace quarl {

namespace {
constexpr int kDigits = 8;
constexpr int kLastSlot = static_cast<int>(std::tuple_size_v<PileSlotArray>) - 1;
}  // namespace

void WriteEquivalentStiffnesses(ReportChannel& ch, std::span<const PileGroupResults> results, bool plane) {
  for (std::size_t i = 0; i < results.size(); ++i) {
    const PileEquivalentStiffness& e = results[i].equivalent;
    ch.Put("* PILE GROUP *");
    WriteInteger(ch, 6, static_cast<long long>(i + 1));
    EndLine(ch);
    ch.PutLine("       * PILE TOP EQUIVALENT STIFFNESSES");
    WriteNumber(ch, 17, kDigits, e.axial_force);
    WriteNumber(ch, 17, kDigits, e.axial_stiffness);
    if (!plane) WriteNumber(ch, 17, kDigits, e.torsional_stiffness);
    EndLine(ch);
    ch.PutLine("       * EQUIVALENT STIFFNESSES ALONG PILE");
    WriteBlanks(ch, 6);
    WriteNumber(ch, 16, kDigits, e.increment_length);
    EndLine(ch);
    const int tip = std::min(e.increments + kPileHeadSlot, kLastSlot);
    for (int slot = kPileHeadSlot; slot <= tip; ++slot) {
      const auto s = static_cast<std::size_t>(slot);
      WriteBlanks(ch, 6);
      WriteNumber(ch, 16, kDigits, e.distance[s]);
      WriteNumber(ch, 17, kDigits, e.secant_modulus[s]);
      if (!plane) WriteNumber(ch, 17, kDigits, e.secant_modulus[s]);
      EndLine(ch);
    }
  }
}

void WriteEquivalentStiffnesses(const ModelStore& store, FileSet& files, ErrorCode& status) {
  if (status != error::kNone) return;
  const auto n = static_cast<std::size_t>(store.piles.group_count);
  if (store.pile_results.size() < n) {
    status = error::kInternal;
    return;
  }
  WriteEquivalentStiffnesses(files.channel(FileRole::kEquivalentStiffness),
                             std::span<const PileGroupResults>(store.pile_results.data(), n),
                             store.control.is_2d());
}

}  // namespace quarl
