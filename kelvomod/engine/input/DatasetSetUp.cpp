// The set-up of the model's datasets before the first action runs: each
// gets its frame (inline rows, a parent stage's result or its bound
// source), its names, its target frame and its column selection or time
// series form.

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/EngineWords.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/input/FittedModelLocations.h"
#include "kelvomod/engine/input/InlineRows.h"
#include "kelvomod/engine/input/ReadDataSource.h"
#include "platform/pellum/Convert.h"
#include "platform/pellum/NameGeneration.h"

namespace Vexaro::Kelvo {
namespace {

StringVector stringVectorOf(const TextColumns& texts) {
  StringVector names;
  for (const auto& text : texts) names.push_back(WString(text));
  return names;
}

// The frame's column as texts, one per row.
StringVector columnTexts(const DataFrame& frame, std::size_t column) {
  StringVector texts;
  for (std::size_t row = 0; row < frame.getNumRows(); ++row)
    texts.push_back(frame(row, column).toString());
  return texts;
}

// Reduces the dataset's frame to its series columns and, in most branches, moves the time labels
// into the row names. Excluded and index columns play no part here.
void makeTimeSeries(Dataset& dataset) {
  DataFrame& frame = dataset.frame;
  const std::wstring& timeVariable = dataset.stringProperty(Word::TIME_VARIABLE);
  const StringVector selected = stringVectorOf(dataset.selectedColumns);
  if (timeVariable.empty()) {
    if (selected.empty()) {
      frame = Convert::toTimeSeries(frame);
    } else if (selected.size() == 1) {
      frame = frame(Util::All(), selected);
    } else {
      // The labels are copied out first, because the next line narrows the frame and column 0 may
      // be gone after it.
      const StringVector labels = columnTexts(frame, 0);
      frame = frame(Util::All(), StringVector{selected[1]});
      frame.setRowNames(labels);
    }
    return;
  }
  StringVector labels;
  if (frame.isColumn(timeVariable)) {
    const StringVector names = frame.getColNames();
    // The search has no bound of its own: it relies on isColumn having just found the name.
    std::size_t position = 0;
    while (names[position] != timeVariable) ++position;
    labels = columnTexts(frame, position);
    frame = frame(Util::All(), Util::except(StringVector{WString(timeVariable)}));
  } else {
    labels = Util::generateNames(WString(), 1, static_cast<int>(frame.getNumRows()) + 1);
  }
  // With nothing selected, the first remaining column is the series: for columns t, a, b and time
  // variable t, t has been taken out above, so column 0 is a. Row names come last because the
  // frame is replaced here.
  frame = selected.empty() ? DataFrame(frame(Util::All(), std::size_t{0}))
                           : frame(Util::All(), selected);
  frame.setRowNames(labels);
}

}  // namespace

// Works through each dataset in a fixed order: frame, then names, then target, then columns. The
// names must be in place first, since the target, selection, exclusion and index lists address
// columns by name.
void IEngine::prepareDatasets() {
  for (const auto& [name, dataset] : getDatasets()) {
    const auto source = getDataSource(dataset->stringProperty(Word::BINDING));
    // A frame that is already there, such as one addInlineData made from rows, is kept, and its
    // source is not read. Otherwise the dataset's own rows win over its binding, and a missing
    // source matters only when there are no rows.
    if (dataset->frame.empty()) {
      if (!dataset->valueRows.empty()) {
        dataset->frame = InlineVariant::toDataFrame(inlineRowsOf(dataset->valueRows));
        dataset->frame.setName(dataset->name);
      } else {
        if (!source) throw NoSuchDatasource();
        if (const auto parent = getParent(source->stringProperty(L"connection"))) {
          const std::wstring& selection = source->stringProperty(L"selection");
          const auto frame = parent->frames.find(selection);
          if (frame != parent->frames.end() && !frame->second.empty())
            dataset->frame = frame->second;
          // A parent result can be a fitted model instead of a table. It is then loaded for
          // scoring under the dataset's name, and the dataset skips the naming, target and column
          // steps below.
          const auto fitted = parent->fittedModels.find(selection);
          if (fitted != parent->fittedModels.end()) {
            auto model = std::make_shared<Model>();
            model->name = dataset->name;
            model->jsonText = fitted->second;
            loadScoringModel(*this, model);
            continue;
          }
        } else {
          dataset->frame = source->frame.empty() ? readDataSource(*this, source) : source->frame;
        }
      }
    }
    DataFrame& frame = dataset->frame;
    // Names are applied only when their count fits exactly: three names for a four-column frame
    // are ignored, and the frame keeps its own.
    if (dataset->columnNames.size() == frame.getNumCols())
      frame.setColNames(stringVectorOf(dataset->columnNames));
    if (dataset->rowNames.size() == frame.getNumRows())
      frame.setRowNames(stringVectorOf(dataset->rowNames));

    const std::wstring& targetCol = dataset->stringProperty(Word::TARGET_COL);
    const std::wstring& target =
        targetCol.empty() ? dataset->stringProperty(Word::STRATA_COL) : targetCol;
    // A target column is copied to the target frame and then removed from the data; a strata
    // column, used only when no target is named, is copied but stays in the data.
    if (!target.empty()) {
      dataset->targetFrame = DataFrame(frame(Util::All(), WString(target)));
      if (!targetCol.empty())
        frame = frame(Util::All(), Util::except(StringVector{WString(targetCol)}));
    }

    const bool timeSeries =
        (source && source->stringProperty(Word::CONTENT) == Word::TIME_SERIES) ||
        !dataset->stringProperty(Word::TIME_VARIABLE).empty();
    if (timeSeries) {
      makeTimeSeries(*dataset);
    } else {
      // Selection runs before exclusion, so with a, b, c selected and b excluded, a and c remain.
      // Index columns are marked last, on the frame that is left.
      if (!dataset->selectedColumns.empty())
        frame = frame(Util::All(), stringVectorOf(dataset->selectedColumns));
      if (!dataset->excludedColumns.empty())
        frame = frame(Util::All(), Util::except(stringVectorOf(dataset->excludedColumns)));
      if (!dataset->indexColumns.empty())
        frame.setIndexedColNames(stringVectorOf(dataset->indexColumns));
    }
    // Set again at the end because the steps above may have replaced the frame with a part of
    // itself.
    dataset->frame.setName(dataset->name);
    dataset->targetFrame.setName(dataset->name);
  }
}

}  // namespace Vexaro::Kelvo
