/*
 * Holds two constant tables of reference values, one for the modified Bessel functions and one for
 * the incomplete beta and gamma forms, digamma and the distribution wrappers. Each row names a
 * function as text, gives its arguments in call order padded with zeros to four, and gives the
 * value expected of it. Only the text ties a row to a function, so whoever walks a table must turn
 * the name into a call and choose the tolerance, which the rows do not carry. The tables are
 * inline constexpr, so several sources can include the header and share one definition.
 */
#pragma once
// Golden values of the special functions, computed once by a one-off script
// with SciPy 1.10 (scipy.special iv, kv, betainc, gammainc, gammaincc,
// digamma; scipy.stats norm, chi2, f and t) at the exact double arguments.
// Edit only to fix a transcription error.

namespace kelvo::golden {

// The tables fill this by position in braces at compile time, so it has to stay a plain aggregate
// of constant-friendly members. A member added anywhere but at the end would shift the values of
// the existing rows.
struct SpecialCase {
  // Compare it by content: equal literals need not share an address.
  const char* function;
  // For besselIn and besselKn the order comes first: {2.0, 0.5} is order 2 at 0.5. Trailing zeros
  // are padding, yet a zero can be a real argument: normalStdCdfOrPdf {1, 0, 1.3} is the density
  // at 1.3, 0.1714, while {1, 1, 1.96} is the distribution function, 0.9750. So the argument count
  // follows from the function, not from the zeros.
  double args[4];
  // The values run from about 6e-16 to 4e7, so one absolute tolerance cannot suit both ends.
  double expected;
};

// The modified Bessel functions (polynomial approximations of about 2e-7).
inline constexpr SpecialCase kBesselCases[] = {
    {"besselI0", {0.3, 0.0, 0.0, 0.0}, 1.0226268793515971},
    {"besselI1", {0.3, 0.0, 0.0, 0.0}, 0.15169384000359276},
    {"besselI0", {2.0, 0.0, 0.0, 0.0}, 2.2795853023360673},
    {"besselI1", {2.0, 0.0, 0.0, 0.0}, 1.590636854637329},
    {"besselI0", {3.75, 0.0, 0.0, 0.0}, 9.118945860844569},
    {"besselI1", {3.75, 0.0, 0.0, 0.0}, 7.780015229824416},
    {"besselI0", {5.0, 0.0, 0.0, 0.0}, 27.239871823604453},
    {"besselI1", {5.0, 0.0, 0.0, 0.0}, 24.335642142450524},
    {"besselI0", {-7.5, 0.0, 0.0, 0.0}, 268.1613115151893},
    {"besselI1", {-7.5, 0.0, 0.0, 0.0}, -249.58436542268805},
    {"besselI0", {20.0, 0.0, 0.0, 0.0}, 43558282.559553534},
    {"besselI1", {20.0, 0.0, 0.0, 0.0}, 42454973.38512777},
    {"besselIn", {2.0, 0.5, 0.0, 0.0}, 0.031906149177738256},
    {"besselIn", {3.0, 4.0, 0.0, 0.0}, 3.337275778420344},
    {"besselIn", {5.0, -2.5, 0.0, 0.0}, -0.03284347517202323},
    {"besselIn", {10.0, 12.0, 0.0, 0.0}, 312.55219061649655},
    {"besselK0", {0.1, 0.0, 0.0, 0.0}, 2.427069024702017},
    {"besselK1", {0.1, 0.0, 0.0, 0.0}, 9.853844780870606},
    {"besselK0", {1.0, 0.0, 0.0, 0.0}, 0.42102443824070834},
    {"besselK1", {1.0, 0.0, 0.0, 0.0}, 0.6019072301972346},
    {"besselK0", {2.0, 0.0, 0.0, 0.0}, 0.11389387274953341},
    {"besselK1", {2.0, 0.0, 0.0, 0.0}, 0.13986588181652246},
    {"besselK0", {2.5, 0.0, 0.0, 0.0}, 0.062347553200366196},
    {"besselK1", {2.5, 0.0, 0.0, 0.0}, 0.07389081634774708},
    {"besselK0", {8.0, 0.0, 0.0, 0.0}, 0.0001464707052228154},
    {"besselK1", {8.0, 0.0, 0.0, 0.0}, 0.00015536921180500115},
    {"besselKn", {2.0, 0.5, 0.0, 0.0}, 7.550183551240869},
    {"besselKn", {3.0, 4.0, 0.0, 0.0}, 0.029884924416755665},
    {"besselKn", {6.0, 1.5, 0.0, 0.0}, 301.7040785018287},
};

// The incomplete beta and gamma forms (to 1e-10), digamma and the status
// wrappers (record values first).
inline constexpr SpecialCase kSpecialCases[] = {
    {"incompleteBeta", {2.0, 3.0, 0.4, 0.0}, 0.5247999999999999},
    {"incompleteBeta", {0.5, 0.5, 0.1, 0.0}, 0.2048327646991335},
    {"incompleteBeta", {5.0, 1.5, 0.9, 0.0}, 0.7761721343162157},
    {"incompleteBeta", {30.0, 40.0, 0.45, 0.0}, 0.6447480085585666},
    {"incompleteBeta", {1.0, 1.0, 0.25, 0.0}, 0.25},
    {"lowerGammaSeries", {1.0, 2.0, 0.0, 0.0}, 0.8646647167633873},
    {"lowerGammaSeries", {2.5, 1.0, 0.0, 0.0}, 0.15085496391539038},
    {"lowerGammaSeries", {0.5, 0.2, 0.0, 0.0}, 0.47291074313446196},
    {"lowerGammaSeries", {10.0, 3.0, 0.0, 0.0}, 0.0011024881301154815},
    {"upperGammaFraction", {1.0, 2.0, 0.0, 0.0}, 0.1353352832366127},
    {"upperGammaFraction", {2.5, 6.0, 0.0, 0.0}, 0.03478778050624185},
    {"upperGammaFraction", {0.5, 3.0, 0.0, 0.0}, 0.014305878435429641},
    {"upperGammaFraction", {10.0, 25.0, 0.0, 0.0}, 0.0002214766382487835},
    {"gammaUpperStatus", {1.0, 2.0, 0.0, 0.0}, 0.1353352832366127},
    {"gammaUpperStatus", {3.0, 1.0, 0.0, 0.0}, 0.9196986029286058},
    {"gammaUpperStatus", {4.0, 12.0, 0.0, 0.0}, 0.002291791207791423},
    {"digamma", {1.0, 0.0, 0.0, 0.0}, -0.5772156649015329},
    {"digamma", {0.01, 0.0, 0.0, 0.0}, -100.56088545786868},
    {"digamma", {0.5, 0.0, 0.0, 0.0}, -1.9635100260214235},
    {"digamma", {3.7, 0.0, 0.0, 0.0}, 1.1671535393615113},
    {"digamma", {6.0, 0.0, 0.0, 0.0}, 1.7061176684318005},
    {"digamma", {125.5, 0.0, 0.0, 0.0}, 4.828316403939103},
    {"normalStdCdfOrPdf", {1.0, 1.0, 1.96, 0.0}, 0.9750021048517795},
    {"normalStdCdfOrPdf", {1.0, 1.0, -0.5, 0.0}, 0.3085375387259869},
    {"normalStdCdfOrPdf", {1.0, 1.0, -8.0, 0.0}, 6.22096057427174e-16},
    {"normalStdCdfOrPdf", {1.0, 0.0, 1.3, 0.0}, 0.17136859204780736},
    {"chiSquareTailStatus", {1.0, 3.0, 7.8, 0.0}, 0.050331097859853326},
    {"chiSquareTailStatus", {1.0, 10.0, 2.0, 0.0}, 0.9963401531726563},
    {"chiSquareTailStatus", {1.0, 1.0, 0.1, 0.0}, 0.7518296340458492},
    {"fTailStatus", {2.0, 3.0, 12.0, 2.5}, 0.10915471239500632},
    {"fTailStatus", {2.0, 1.0, 1.0, 10.0}, 0.19498222904213672},
    {"fTailStatus", {2.0, 20.0, 7.0, 0.4}, 0.9489832333972245},
    {"studentTailStatus", {2.0, 5.0, 1.0, 2.0}, 0.05096973941492914},
    {"studentTailStatus", {2.0, 5.0, 2.0, 2.0}, 0.10193947882985828},
    {"studentTailStatus", {2.0, 30.0, 1.0, -1.0}, 0.8373456922869851},
    {"studentTailStatus", {2.0, 2.0, 2.0, 0.3}, 0.7924856608401776},
};

}  // namespace kelvo::golden
