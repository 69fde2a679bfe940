#pragma once
// The printed p-y curves of a run (TABLE N of the echo file) kept as data: one record
// per print request, in request order, filled by the printer as it writes each curve
// so that the results data file shows the same curves without computing them again.
//
// Units are internal: depth is the X coordinate of the request (in, or m in SI); y is
// a lateral deflection (in, or m) and p a force per length (lb/in, or kN/m), as the
// printed "Y" and "P" columns show them; the header values are the criterion's, as
// printed.

#include <string>
#include <vector>

namespace quarl {

struct PrintedPyCurveRecord {
  struct HeaderValue {
    std::string label;  // the printed label without its " =" (e.g. "DIAMETER")
    double value = 0.0;
  };

  int number = 0;             // curve number, 1-based request order
  int group = 0;              // pile group (group count + 1: the embedded cap slot)
  bool cap_level = false;     // a curve at pile-cap level
  double depth = 0.0;         // requested X below the origin
  bool skipped = false;       // not generated: `reason` holds the two printed lines
  std::string reason;
  int criterion_code = 0;     // soil criterion code of the layer (0 for a skipped curve)
  std::string criterion;      // the text after "P-Y CURVE COMPUTED USING "
  std::vector<HeaderValue> header;
  double equivalent_depth = 0.0;  // "EQ. DEPTH ="
  std::vector<double> y;
  std::vector<double> p;
};

}  // namespace quarl
