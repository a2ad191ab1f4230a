#pragma once
// The code lists of the dispatcher's lifting decisions, as ranges of codes
// (both ends included). Transcribed by a one-off script from the written
// lists; edit only to fix a transcription error.

#include "kelvomod/formula/BuiltinCode.h"

#include <array>
#include <cstdint>

namespace kelvo::lifting {

struct CodeRange {
  BuiltinCode first;
  BuiltinCode last;
};

// Functions that take whole arrays: the evaluator does not lift their array
// arguments element by element. Besides the transcribed list, the
// uncertainty functions that read a whole array, range or output (1102,
// 1397, 1398, 1400 to 1407, 1409, 1411 to 1414, 9420 to 9450, 9455, 9463).
inline constexpr CodeRange kWholeArrayCodes[] = {
    {20, 20}, {22, 22}, {26, 28}, {31, 31}, {35, 35}, {44, 44}, {50, 57}, {61, 61}, {64, 64},
    {82, 82}, {89, 110}, {151, 174}, {201, 216}, {310, 310}, {318, 318}, {321, 321}, {322, 322},
    {431, 431}, {436, 436}, {521, 521}, {524, 524}, {526, 526}, {529, 529}, {548, 548}, {549, 549},
    {553, 555}, {602, 602}, {608, 608}, {613, 614}, {618, 621}, {701, 701}, {703, 703}, {705, 705},
    {709, 709}, {712, 717}, {802, 806}, {808, 808}, {810, 816}, {819, 824}, {827, 827}, {828, 828},
    {830, 830}, {832, 847}, {850, 859}, {901, 903}, {909, 909}, {911, 914}, {916, 916}, {922, 924},
    {928, 930}, {932, 932}, {933, 933}, {935, 935}, {936, 936}, {939, 944}, {950, 950}, {955, 955},
    {958, 960}, {963, 967}, {970, 970}, {973, 976}, {980, 980}, {982, 982}, {987, 987}, {988, 988},
    {992, 992}, {994, 997}, {1027, 1029}, {1102, 1102}, {1103, 1103}, {1114, 1117}, {1150, 1150},
    {1204, 1204}, {1205, 1205}, {1251, 1254}, {1301, 1352}, {1360, 1360}, {1363, 1363},
    {1364, 1364}, {1367, 1367}, {1369, 1396}, {1397, 1398}, {1400, 1407}, {1408, 1408},
    {1409, 1409}, {1410, 1410}, {1411, 1414}, {1500, 1599}, {9301, 9311}, {9321, 9346},
    {9351, 9383}, {9390, 9394}, {9401, 9417}, {9420, 9450}, {9455, 9455}, {9456, 9456},
    {9463, 9463}, {9470, 9494}, {9908, 9915}, {9920, 9920}, {9921, 9921},
};

// Functions that understand only scalars and are called once per trial or
// element when an argument is a trial vector or a dimensioned array.
inline constexpr CodeRange kVectorLiftedCodes[] = {
    {7, 7}, {9, 9}, {10, 10}, {15, 15}, {17, 20}, {22, 22}, {26, 26}, {27, 27}, {29, 32}, {36, 36},
    {40, 40}, {52, 52}, {61, 63}, {67, 70}, {75, 77}, {80, 80}, {81, 81}, {176, 199}, {201, 299},
    {301, 399}, {401, 499}, {501, 520}, {522, 528}, {530, 541}, {544, 552}, {556, 599}, {601, 605},
    {608, 617}, {801, 801}, {818, 818}, {820, 824}, {852, 852}, {904, 911}, {914, 914}, {915, 915},
    {918, 918}, {919, 919}, {922, 926}, {929, 929}, {931, 931}, {932, 932}, {934, 936}, {938, 938},
    {940, 940}, {941, 941}, {943, 943}, {944, 944}, {946, 953}, {955, 958}, {960, 960}, {961, 961},
    {967, 972}, {978, 999}, {1001, 1099}, {1204, 1204}, {1205, 1205}, {1394, 1394}, {9901, 9907},
    {9914, 9914}, {9915, 9915}, {9920, 9920}, {9921, 9921},
};

// Functions whose arguments at some positions (0-based) are passed whole
// while the others are lifted; -1 marks an unused position.
struct WholeArgumentPositions {
  BuiltinCode code;
  std::array<std::int8_t, 2> positions;
};

inline constexpr WholeArgumentPositions kWholeArgumentPositions[] = {
    {52, {0, 2}},
    {703, {1, 2}},
    {806, {1, -1}},
    {808, {0, -1}},
    {810, {1, 2}},
    {811, {1, 2}},
    {816, {1, -1}},
    {827, {1, 2}},
    {828, {1, 2}},
    {850, {1, -1}},
    {851, {1, -1}},
    {934, {0, -1}},
    {951, {0, -1}},
    {952, {0, -1}},
    {956, {0, -1}},
    {957, {1, -1}},
    {961, {0, -1}},
    {971, {0, -1}},
    {972, {0, 1}},
    {978, {0, -1}},
    {979, {0, 2}},
    {981, {0, -1}},
};

}  // namespace kelvo::lifting
