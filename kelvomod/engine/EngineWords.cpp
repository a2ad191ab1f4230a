/*
 * Defines the words the engine compares model properties and frame documents with. Most are looked
 * up in a table shared with the model reader or the dataset set-up, so a spelling cannot drift
 * away from the table unnoticed; the rest are plain literals. The strings are objects of static
 * storage duration, and their set-up order against statics of other source files is not fixed, so
 * a static initializer elsewhere must not read them.
 */
#include "kelvomod/engine/EngineWords.h"

#include "platform/vexarosdk/KelvoVocabulary.h"

namespace Vexaro::Kelvo {

// Words the model reader lists are taken from its lists; a word missing
// there stops the build.
#define KELVO_READER_WORD(list, word) \
  std::wstring(kelvo::keywordtables::listedWord(kelvo::keywordtables::list, word))
// A dataset key, which the reader's list must hold as well.
#define KELVO_DATASET_WORD(list, word) \
  KELVO_READER_WORD(list, kelvo::keywordtables::listedWord(kDatasetKeys, word))

// This is the key of a property, hence the list of text parameters; the four words after it but
// one are values that the key may hold, hence the list of action names.
const std::wstring Word::ACTION = KELVO_READER_WORD(kTextParameterNames, L"action");
const std::wstring Word::FIT = KELVO_READER_WORD(kActionNames, L"fit");
const std::wstring Word::PREDICT = KELVO_READER_WORD(kActionNames, L"predict");
const std::wstring Word::TRANSFORM = KELVO_READER_WORD(kActionNames, L"transform");
const std::wstring Word::FORECAST = KELVO_READER_WORD(kActionNames, L"forecast");
const std::wstring Word::DATA = KELVO_READER_WORD(kTextParameterNames, L"data");
const std::wstring Word::TRAIN_DATA = KELVO_READER_WORD(kTextParameterNames, L"trainData");
const std::wstring Word::VALID_DATA = KELVO_READER_WORD(kTextParameterNames, L"validData");
const std::wstring Word::SIMULATION_DATA =
    KELVO_READER_WORD(kTextParameterNames, L"simulationData");
const std::wstring Word::NAME = KELVO_READER_WORD(kTextParameterNames, L"name");
// The macro puts kelvo::keywordtables in front of the list's name, and the directions lie directly
// in kelvo, so the look-up is written out here. The data-source contents further down are written
// out for the same reason.
const std::wstring Word::EXPORT =
    kelvo::keywordtables::listedWord(kelvo::kDataSourceDirections, L"export");
const std::wstring Word::HEADER_EXISTS = KELVO_READER_WORD(kBooleanParameterNames, L"headerExists");
// Two look-ups are nested here: "targetCol" is first found in kDatasetKeys, and the result is then
// sought in kTextParameterNames. Renaming the key in just one of the two tables therefore stops
// the build.
const std::wstring Word::TARGET_COL = KELVO_DATASET_WORD(kTextParameterNames, L"targetCol");
const std::wstring Word::STRATA_COL = KELVO_DATASET_WORD(kTextParameterNames, L"strataCol");
const std::wstring Word::TIME_VARIABLE = KELVO_DATASET_WORD(kTextParameterNames, L"timeVariable");
const std::wstring Word::JSON =
    KELVO_READER_WORD(kEnumeration7, L"json");  // the values of "export"
const std::wstring Word::PMML = KELVO_READER_WORD(kEnumeration7, L"pmml");
const std::wstring Word::FITTED_MODEL = KELVO_READER_WORD(kDataTypeNames, L"fittedModel");

#undef KELVO_DATASET_WORD
#undef KELVO_READER_WORD

// Keys the reader matches as fixed texts, and values it passes on unchecked.
const std::wstring Word::SECTION = L"section";
const std::wstring Word::VALUE = L"value";
// Checked against the engine's dataset keys alone, because the reader matches this key as a fixed
// text and has no list entry to compare it with.
const std::wstring Word::BINDING = kelvo::keywordtables::listedWord(kDatasetKeys, L"binding");
const std::wstring Word::CONNECTION = L"connection";
const std::wstring Word::SELECTION = L"selection";
const std::wstring Word::CONTENT = L"content";
const std::wstring Word::DIRECTION = L"direction";
const std::wstring Word::CORPUS =
    kelvo::keywordtables::listedWord(kelvo::kDataSourceContents, L"corpus");
const std::wstring Word::ITEMSET =
    kelvo::keywordtables::listedWord(kelvo::kDataSourceContents, L"itemset");
// "json-model" is what a data source contains; Word::JSON, "json", is an export format. The two
// are not interchangeable in comparisons.
const std::wstring Word::JSON_MODEL =
    kelvo::keywordtables::listedWord(kelvo::kDataSourceContents, L"json-model");
const std::wstring Word::PMML_MODEL =
    kelvo::keywordtables::listedWord(kelvo::kDataSourceContents, L"pmml-model");
const std::wstring Word::TIME_SERIES =
    kelvo::keywordtables::listedWord(kelvo::kDataSourceContents, L"time-series");

// The engine's own document words.
const std::wstring Word::OBJECT_TYPE = L"objectType";
const std::wstring Word::DATA_FRAME = L"dataFrame";
const std::wstring Word::DATA_FRAME_VECTOR = L"dataFrameVector";
const std::wstring Word::UNKNOWN = L"unknown";

}  // namespace Vexaro::Kelvo
