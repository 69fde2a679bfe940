#pragma once
// Default soil values used when a layer parameter is entered as zero or negative.
//
// Pure functions of the layer values and the units system of the input (1 English,
// 2 SI, anything else generic). Stresses are in lb/in^2 (English, generic) or kPa (SI),
// unit weights in lb/in^3 or kN/m^3, subgrade moduli in lb/in^3 or kN/m^3, depths in
// the internal length unit (inches or metres), friction angles as stated per function.
// The p-y criteria, the axial curves and the input echo (its estimated-value markers)
// all take their defaults from here.

#include <optional>

namespace quarl {

// ---- p-y criteria ------------------------------------------------------------------

// e50 of the soft clays (criteria 1, 13, 14) for a cohesion c. Generic units: 0.001.
double SoftClayStrainDefault(int units_system, double c);

// Class 0..3 of a cohesion c in the stiff-clay classes (c < ref, < 2 ref, < 4 ref,
// above), ref = 6.944445 lb/in^2 or 47.88026 kPa (generic units as English).
int StiffClayStrengthClass(int units_system, double c);

// e50 of the stiff clays (criteria 2, 3, 10); nothing in generic units, where the
// entered value stays.
std::optional<double> StiffClayStrainDefault(int units_system, double c);

// k of criteria 2, 10 and 14 by the stiff-clay class of c, static or cyclic loading.
double StiffClayModulusDefault(int units_system, double c, bool cyclic);

// True when a sand layer counts as submerged (unit weight <= 0.045 lb/in^3, or
// <= 12.225 kN/m^3 in SI).
bool IsSubmerged(int units_system, double unit_weight);

// k of the sand and API sand criteria (4, 8) for phi in degrees; nothing in generic
// units, where the entered value stays.
std::optional<double> SandModulusDefault(int units_system, double phi_degrees,
                                         double unit_weight);

// k of the silt criterion (7): the stiff-clay k of c plus a sand term by phi (degrees).
double SiltModulusDefault(int units_system, double c, double phi_degrees, double unit_weight,
                          bool cyclic);

// ---- Axial curves ------------------------------------------------------------------

// Vertical effective stress: average unit weight from the top of the soil times the
// depth below it; a depth below 1.0e-10 counts as 1.
double VerticalEffectiveStress(double average_unit_weight, double depth_below_soil_top);

// Adhesion factor alpha of driven piles in clay for c and the vertical stress.
double ClayAdhesionFactor(int units_system, double c, double vertical_stress);

// Side friction factor beta of drilled shafts in sand for a depth below the top of the
// soil in the internal length unit (inches, or metres in SI).
double DrilledShaftBeta(int units_system, double depth_below_soil_top);

// Ultimate unit side friction when parameter 8 is zero. pile_type 1 driven, 2 drilled
// shaft (any other value as drilled shaft); phi in radians. Nothing for the criteria
// without a rule (user curves 5, elastic subgrade 12).
std::optional<double> SideFrictionDefault(int criterion, int pile_type, int units_system,
                                          double c, double phi_radians, double vertical_stress,
                                          double depth_below_soil_top);

// Bearing capacity factor Nq of driven piles for phi in radians.
double BearingFactorNq(double phi_radians);

// Ultimate tip load when parameter 9 is zero, for a tip area `area` (internal units).
// A tip with c > 0.1 and phi < 1.0e-4 rad is taken as a stiff clay.
double TipLoadDefault(int criterion, int pile_type, int units_system, double c,
                      double phi_radians, double vertical_stress, double area);

// Ultimate unit tip resistance shown by the input echo: the tip load of a unit area.
double TipResistanceDefault(int criterion, int pile_type, int units_system, double c,
                            double phi_radians, double vertical_stress);

}  // namespace quarl
