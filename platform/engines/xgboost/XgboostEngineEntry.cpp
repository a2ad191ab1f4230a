// The XGBoost engine module: its entry point hands over XGBoost's functions.
#include "platform/os/EngineModule.h"
#include "platform/vexarosdk/XgboostEngine.h"

// The table is filled by position, so this list must follow the order of XgboostEngine's fields.
// The compiler does not catch each mix-up: XGDMatrixFree and XGBoosterFree have the same
// signature. The static table is built on the first call, and later calls return the same address.
KELVO_ENGINE_MODULE_ENTRY const void* kelvoXgboostEngine() {
  static const Vexaro::XgboostEngine engine{&XGBGetLastError,
                                            &XGDMatrixCreateFromMat,
                                            &XGDMatrixSetFloatInfo,
                                            &XGDMatrixFree,
                                            &XGBoosterCreate,
                                            &XGBoosterSetParam,
                                            &XGBoosterUpdateOneIter,
                                            &XGBoosterPredict,
                                            &XGBoosterLoadModelFromBuffer,
                                            &XGBoosterSaveModelToBuffer,
                                            &XGBoosterDumpModelEx,
                                            &XGBoosterFree};
  return &engine;
}
