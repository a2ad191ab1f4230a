#pragma once
// Settings read from Kelvo text: a JSON object, or "name : {...}" read as
// {"name": {...}}. The parameters are the members of the PARAMETERS member
// when there is one (a model's estimator or action), else of the object
// itself (a document the library wrote). A value of the wrong kind throws.
// Which names an estimator takes from a model is checked once, against the
// table of EstimatorSettings.h, before the estimator reads them.

#include "platform/pellum/StringVector.h"
#include "platform/pellum/WString.h"

#include <cpprest/json.h>

#include <cstdint>
#include <initializer_list>
#include <map>

namespace Vexaro {

// The fixed seed of every randomised algorithm unless "seed" is given.
inline constexpr std::uint32_t kDefaultSeed = 12345;

// The shortest text that reads back as value (JSON number syntax for
// finite values).
WString kelvoNumberText(double value);

// A word of a setting and the value it stands for.
struct SettingWord {
  const wchar_t* word;
  int value;
};

class KelvoSettings {
 public:
  explicit KelvoSettings(const WString& text);

  // Each reader leaves target unchanged when the parameter is absent.
  void read(const wchar_t* name, int& target) const;
  void read(const wchar_t* name, double& target) const;
  void read(const wchar_t* name, bool& target) const;
  void read(const wchar_t* name, WString& target) const;
  // An object of numbers, each member replacing or adding its entry.
  void read(const wchar_t* name, std::map<WString, double>& target) const;
  // An array of texts.
  void read(const wchar_t* name, StringVector& target) const;
  // Numbers by name (shares, priors, indexes): an object of numbers, or an
  // array of [name, number] pairs; either replaces target.
  void readShares(const wchar_t* name, std::map<WString, double>& target) const;
  // An object of texts, or an array of [name, text] pairs; either
  // replaces target.
  void read(const wchar_t* name, std::map<WString, WString>& target) const;
  // An object of arrays of texts; the object replaces target.
  void read(const wchar_t* name, std::map<WString, StringVector>& target) const;
  // An array of [name, value] pairs (a table of two columns, each name
  // once); the pairs replace target. Another form throws "The parameter
  // 'name' must be KIND.".
  void readPairs(const wchar_t* name, std::map<WString, web::json::value>& target,
                 const char* kind = "an array of [name, value] pairs") const;
  // An integer parameter that must be at least minimum.
  void readAtLeast(const wchar_t* name, int minimum, int& target) const;
  // A parameter given as one of words (its value) or as an integer (taken
  // as it is, for the caller to check). An unknown word throws "Unknown
  // WHAT 'word'.".
  void readChoice(const wchar_t* name, const char* what, std::initializer_list<SettingWord> words,
                  int& target) const;

  // An enumerated parameter given by its word in the model language (the
  // table of EstimatorSettings.h, whose values are the library's own), by
  // one of the library's own names for the values (libraryWords, as its
  // documents and callers write them), or as the integer (taken as it is,
  // for the caller to check). Another word throws naming the model's words.
  void readWord(const wchar_t* name, int& target,
                std::initializer_list<SettingWord> libraryWords = {}) const;

  const web::json::value& document() const { return document_; }
  // The object whose members are the parameters.
  const web::json::value& parameters() const { return *parameters_; }

 private:
  const web::json::value* member(const wchar_t* name) const;

  web::json::value document_;
  const web::json::value* parameters_;
};

}  // namespace Vexaro
