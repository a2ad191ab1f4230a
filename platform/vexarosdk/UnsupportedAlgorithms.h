#pragma once
// The headers of the big-data, time-series, synthetic-data and text-mining
// classes in one include, and the reading of settings that an object keeps
// nothing of.

#include "platform/vexarosdk/BigData.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/Smoothing/TimeSeries.h"
#include "platform/vexarosdk/SyntheticDataGenerator.h"
#include "platform/vexarosdk/TextMining.h"
#include "platform/vexarosdk/Unsupervised.h"

namespace Vexaro {

// Reads text as settings (bad text throws) and keeps nothing.
void readUnusedSettings(const WString& text);

}  // namespace Vexaro
