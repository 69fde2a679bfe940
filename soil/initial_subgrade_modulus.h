#pragma once
// The subgrade modulus the lateral pile solver starts its first iteration with.

namespace quarl {

// subgrade_modulus: k at the node (mean-or-nonzero rule at a shared boundary);
// strength: undrained strength c at the node (0 where the profile has none); both in
// internal units. When |k| <= 1.0e-4 the modulus comes from the strength class:
// c <= 3.47, 6.94, 13.9, 27.8 lb/in^2 give 50, 100, 500, 1000 lb/in^3, stronger soil
// 2000 lb/in^3. In the SI system c (kPa) is first divided by 6.895 and the result
// multiplied by 271.5 (kN/m^3); the other systems work in lb/in^2 and lb/in^3.
// The caller handles coordinates above the soil (modulus 0) and below the deepest
// point (its warning).
double InitialSubgradeModulus(double subgrade_modulus, double strength, int units_system);

}  // namespace quarl
