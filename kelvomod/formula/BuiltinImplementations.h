#pragma once
// The declarations of every function family whose implementations the
// function table calls. A family registers its implementations by adding
// the include of its header here; the table then calls every row that
// names one of them (with the arguments its row gives, checked against the
// declaration by the compiler) and leaves the others unsupported.
//
// Only the function table's own source includes this header.

#include "kelvomod/formula/FunctionObjectBuiltins.h"
#include "kelvomod/functions/aggregate/ConditionalSums.h"
#include "kelvomod/functions/aggregate/SumFunctions.h"
#include "kelvomod/functions/logical/FunctionObjectEntries.h"
#include "kelvomod/functions/logical/LogicalFunctions.h"
#include "kelvomod/functions/matrix/MatrixFunctions.h"
#include "kelvomod/functions/matrix/OperatorFunctions.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/functions/math/SignFunctions.h"
#include "kelvomod/functions/rounding/RoundingFunctions.h"
#include "kelvomod/functions/statistics/ConditionalExtremes.h"
#include "kelvomod/functions/statistics/CorrelationFunctions.h"
#include "kelvomod/functions/statistics/MaxMinFunctions.h"
#include "kelvomod/functions/trig/TrigFunctions.h"
#include "kelvomod/functions/text/TextFunctions.h"
#include "kelvomod/functions/date/CalendarFunctions.h"
#include "kelvomod/functions/date/TimeFunctions.h"
#include "kelvomod/functions/date/WorkingDayFunctions.h"
#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "kelvomod/functions/lookup/ArrayShapingFunctions.h"
#include "kelvomod/functions/lookup/LookupFunctions.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/functions/lookup/SortFunctions.h"
#include "kelvomod/functions/lookup/TrimRangeFunctions.h"
#include "kelvomod/functions/information/InformationFunctions.h"
#include "kelvomod/functions/database/DatabaseFunctions.h"
#include "kelvomod/functions/statistics/DescriptiveStatistics.h"
#include "kelvomod/functions/statistics/ConditionalAveragesAndCounts.h"
#include "kelvomod/functions/integer/IntegerFunctions.h"
#include "kelvomod/functions/statistics/OrderStatisticFunctions.h"
#include "kelvomod/functions/random/RandomFunctions.h"
#include "kelvomod/functions/financial/CouponFunctions.h"
#include "kelvomod/functions/financial/DollarFractionFunctions.h"
#include "kelvomod/functions/financial/YieldFunctions.h"
#include "kelvomod/functions/financial/RateFunction.h"
#include "kelvomod/functions/financial/AnnuityFunctions.h"
#include "kelvomod/functions/financial/CumulativeAnnuity.h"
#include "kelvomod/functions/financial/RateConversions.h"
#include "kelvomod/functions/financial/CashFlowFunctions.h"
#include "kelvomod/functions/financial/InternalRateFunctions.h"
