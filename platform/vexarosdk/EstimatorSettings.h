#pragma once
// The model language's settings of each estimator and transformer, in one
// table: the keys that an algorithm of a family takes, and the words of each
// enumerated key with the value the library stores for it. The engine checks
// an estimator's parameters against the table before the estimator reads
// them, so that a key the estimator does not take, or a word the key does
// not take, is an error naming the key, the word and the estimator instead
// of being dropped; the estimators read every enumerated key through the same
// table (KelvoSettings::readWord), so a word means one thing wherever it is
// read. Keys and words are picked from the model language's lists at compile
// time. The integers that the library stores for the words stay accepted.

#include "platform/pellum/WString.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vexaro::Kelvo {

// Two words of the model language are the same without regard to the case
// of A to Z.
bool equalWords(std::wstring_view a, std::wstring_view b);
// The library's value for the word of an enumerated key (compared as
// equalWords does); none when the key has no such word.
std::optional<int> settingWord(std::wstring_view key, std::wstring_view word);
// The words the library builds of an enumerated key, quoted and joined for a
// message.
std::string settingWords(std::wstring_view key);

// Throws when the parameters (a Kelvo settings text) of the algorithm of the
// family hold a key that the algorithm does not take, or a word that an
// enumerated key does not take.
void checkEstimatorSettings(const WString& family, const WString& algorithm,
                            const WString& parametersText);

}  // namespace Vexaro::Kelvo
