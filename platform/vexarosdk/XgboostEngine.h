#pragma once
// The XGBoost functions that boosting calls, as the XGBoost engine module
// (platform/engines/xgboost) hands them over.

#include <xgboost/c_api.h>

namespace Vexaro {

struct XgboostEngine {
  decltype(&::XGBGetLastError) XGBGetLastError;
  decltype(&::XGDMatrixCreateFromMat) XGDMatrixCreateFromMat;
  decltype(&::XGDMatrixSetFloatInfo) XGDMatrixSetFloatInfo;
  decltype(&::XGDMatrixFree) XGDMatrixFree;
  decltype(&::XGBoosterCreate) XGBoosterCreate;
  decltype(&::XGBoosterSetParam) XGBoosterSetParam;
  decltype(&::XGBoosterUpdateOneIter) XGBoosterUpdateOneIter;
  decltype(&::XGBoosterPredict) XGBoosterPredict;
  decltype(&::XGBoosterLoadModelFromBuffer) XGBoosterLoadModelFromBuffer;
  decltype(&::XGBoosterSaveModelToBuffer) XGBoosterSaveModelToBuffer;
  decltype(&::XGBoosterDumpModelEx) XGBoosterDumpModelEx;
  decltype(&::XGBoosterFree) XGBoosterFree;
};

}  // namespace Vexaro
