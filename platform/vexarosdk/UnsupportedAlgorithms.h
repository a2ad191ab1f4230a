#pragma once
// The algorithms this library does not offer. Their estimators read their
// settings like any other, and fitting throws "Unsupported algorithm:
// WORD.".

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
