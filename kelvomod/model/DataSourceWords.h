#pragma once
// The words of a data source's "content" and "direction": the reader
// refuses any other word (and keeps a word as listed here, whatever its
// case), and the engine reads a source by them. docs/model-language.md
// lists them (scripts/generate-model-language reads this file).

namespace kelvo {

// What a source holds besides a table of rows: a corpus of texts, an
// item-set file, a fitted model's JSON or PMML document, a time series.
inline constexpr const wchar_t* kDataSourceContents[] = {L"corpus", L"itemset", L"json-model",
                                                         L"pmml-model", L"time-series"};

// Which way its data go: read from the source (the default) or written to
// it as a target of results.
inline constexpr const wchar_t* kDataSourceDirections[] = {L"import", L"export"};

}  // namespace kelvo
