#pragma once
// How a document becomes terms (letters, digits and case by Unicode, the
// C.UTF-8 locale's classes). The text is lower-cased and each phrase
// replacement applied (every occurrence of the lower-cased phrase). Text
// between the start and end phrase marks (when both are set) is one term,
// its words joined by "_". The rest splits at white space into chunks; a
// chunk, stripped of surrounding punctuation, that is an e-mail address
// (text@domain.part), a URL (http://, https://, www.), an amount of money
// (a currency sign $ EUR GBP JPY before or after a number) or a number
// (digits with "." "," separators, an optional sign) becomes the setting's
// token, or nothing when that token is empty. Any other chunk splits into
// words: runs of letters, digits and "_". A word maps to its term when it
// is one of its synonyms; stop words go; words longer than the maximum term
// length go; the English Snowball stemmer (libstemmer) stems the rest when
// stemming is on; terms shorter than the minimum stemmed length go, as do
// the exclusion terms and, when there are inclusion terms, every term that
// is not one of them.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct sb_stemmer;

namespace Vexaro::TextMining {

struct TermRules {
  std::wstring startPhrase;
  std::wstring endPhrase;
  std::wstring emailToken;
  std::wstring urlToken;
  std::wstring moneyToken;
  std::wstring numberToken;
  std::unordered_set<std::wstring> stopwords;
  std::unordered_set<std::wstring> exclusions;
  std::unordered_set<std::wstring> inclusions;
  std::vector<std::pair<std::wstring, std::wstring>> phraseReplacements;
  std::unordered_map<std::wstring, std::wstring> termOfSynonym;
  std::size_t maxTermLength = 30;
  std::size_t minStemmedTermLength = 2;
  bool stem = false;
};

// The default English stop words.
const std::vector<std::wstring>& defaultStopwords();

// Lower-case text (Unicode case mapping).
std::wstring lowerCased(std::wstring text);

class TermExtractor {
 public:
  explicit TermExtractor(TermRules rules);
  TermExtractor(const TermExtractor&) = delete;
  TermExtractor& operator=(const TermExtractor&) = delete;
  ~TermExtractor();

  // The terms of a document in text order.
  std::vector<std::wstring> terms(const std::wstring& document) const;

 private:
  void addChunk(std::wstring chunk, std::vector<std::wstring>& terms) const;
  void addWord(std::wstring word, std::vector<std::wstring>& terms) const;
  bool kept(const std::wstring& term) const;

  TermRules rules_;
  sb_stemmer* stemmer_ = nullptr;
};

}  // namespace Vexaro::TextMining
