#pragma once
// An estimator's settings may stand as keys of its entry beside its
// "parameters" object ({"type": "textMining", "algorithm": "tfIdf",
// "maxVocabulary": 2}): the reader hands such keys over as the entry's
// properties and lists. They are gathered here and joined with the
// parameters into the one settings text that the estimator reads and the
// settings table checks, so that no setting of the entry goes unread.

#include "kelvomod/engine/PropertyLookup.h"

#include <cpprest/json.h>

#include <map>
#include <string>

namespace Vexaro::Kelvo {

class EntrySettings {
 public:
  // The entry's own number, true-or-false and text keys, less those that
  // say what the entry is: the keys the reader reads for every entry (type,
  // algorithm, name, comment, binding, …) and its section.
  void addProperties(const TextPropertyTable& texts, const NumberPropertyTable& numbers);
  // A list the entry holds, as JSON text.
  void addList(const std::wstring& key, const std::wstring& jsonText);

  // The captured parameters text with the entry's settings added, in the
  // captured form ("parameters : {…}"); the text itself when the entry
  // holds none or only the parameters' own members (which the reader hands
  // over as the entry's keys too).
  std::wstring joinedWith(const std::wstring& parametersText) const;

 private:
  std::map<std::wstring, web::json::value> settings_;
};

}  // namespace Vexaro::Kelvo
