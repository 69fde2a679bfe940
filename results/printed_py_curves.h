#pragma once
// The printed p-y curves (TABLE N of the echo file) and their records in the plot file.
//
// For every print request (pile group g, depth d, optional deflections), in input
// order, PrintGeneratedPyCurves writes the generated p-y curve of g at d, or the
// reason it is skipped. Skip rules, in this order: d at or above the top of the soil;
// d at or below the bottom of the deepest layer; g on an input p-y curve set; d in a
// layer of input p-y curves (code 5); and then d at or above the ground surface of g
// when that lies below the top of the soil. A request for the cap slot (group count + 1,
// embedded cap only) is a curve at pile-cap level, computed with the cap's width; it
// has its own rules (d above the cap top, below the cap bottom, at or above the
// ground surface) and only one is printed per run.
//
// Units: the request depth d is an X coordinate (depth below the origin) in long
// lengths (ft, m) as the echo of the requests shows it; deflections and the printed
// y are lateral deflections in the unit of the "Y" column (in, or m in SI), p force
// per length (lb/in, kN/m); the criterion's header values are in the same internal
// units. The plot file receives the heading with the count, then per request three
// integers (n, g, K) followed by K lines (y, p), K = 0 for a skipped curve.
//
// Errors of the soil evaluators and criteria end the printing with their code.
//
// With `kept`, the printed curves are also kept as records (cleared first): one per
// request, the skipped ones with the reason the report gives.

#include "core/error_code.h"
#include "core/file_set.h"
#include "core/model_store.h"
#include "core/printed_py_curve_record.h"

#include <vector>

namespace quarl {

void PrintGeneratedPyCurves(const ModelStore& store, FileSet& files, ErrorCode& status,
                            std::vector<PrintedPyCurveRecord>* kept = nullptr);

}  // namespace quarl
