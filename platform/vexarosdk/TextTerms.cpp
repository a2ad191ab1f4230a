/*
 * Turns a document into a flat list of terms, in text order. terms() edits the whole lower-cased
 * text first, then walks it from left to right: a marked phrase is joined and appended on the
 * spot, while plain text is cut into chunks that pass through addChunk and, word by word, addWord.
 * The small predicates sort a chunk into a token kind before it is split. Rule entries are
 * compared as stored with the lower-cased text, so their case matters. With stemming on, the words
 * share one stemmer handle whose result buffer each stemming overwrites, so calls on one extractor
 * must not overlap.
 */
#include "platform/vexarosdk/TextTerms.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/SdkErrors.h"

#include "platform/vexarosdk/Stemmer.h"

#include <algorithm>
#include <cwctype>
#include <locale>
#include <stdexcept>

namespace Vexaro::TextMining {
namespace {

// The Unicode character classes and case mapping of the C.UTF-8 locale,
// or none (the C library's own, ASCII only) where it is missing.
const std::ctype<wchar_t>* unicodeCharacters() {
  static const std::ctype<wchar_t>* const facet = []() -> const std::ctype<wchar_t>* {
    try {
      // Static because the facet lives only as long as some locale holds it; a plain local would
      // leave the cached pointer dangling.
      static const std::locale utf8("C.UTF-8");
      return &std::use_facet<std::ctype<wchar_t>>(utf8);
    } catch (const std::runtime_error&) {
      // The null is cached too, so a missing locale is looked up once and each later call takes
      // the C library branch.
      return nullptr;
    }
  }();
  return facet;
}

bool isWordCharacter(wchar_t c) {
  const std::ctype<wchar_t>* unicode = unicodeCharacters();
  return c == L'_' || (unicode ? unicode->is(std::ctype_base::alnum, c)
                               : std::iswalnum(static_cast<wint_t>(c)) != 0);
}

// stripped() keeps these signs for isMoney: without that "$5" would arrive as "5" and count as a
// number.
bool isCurrency(wchar_t c) {
  return c == L'$' || c == L'\u20AC' || c == L'\u00A3' || c == L'\u00A5';
}

// Digits with "." and "," between them and an optional leading sign.
bool isNumber(const std::wstring& text) {
  // stripped() has already cut a sign off a plain number, so a sign shows up here after a currency
  // sign, as in "$-5".
  std::size_t start = !text.empty() && (text[0] == L'-' || text[0] == L'+') ? 1 : 0;
  if (start >= text.size()) return false;
  bool digit = false;
  for (std::size_t i = start; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (std::iswdigit(static_cast<wint_t>(c))) {
      digit = true;
    } else if ((c != L'.' && c != L',') || i == start || i + 1 == text.size()) {
      return false;
    }
  }
  return digit;
}

bool isMoney(const std::wstring& text) {
  if (text.size() < 2) return false;
  // A leading sign settles it: "$5$" is tested as "5$" and fails.
  if (isCurrency(text.front())) return isNumber(text.substr(1));
  if (isCurrency(text.back())) return isNumber(text.substr(0, text.size() - 1));
  return false;
}

bool isUrl(const std::wstring& text) {
  return text.rfind(L"http://", 0) == 0 || text.rfind(L"https://", 0) == 0 ||
         text.rfind(L"www.", 0) == 0;
}

bool isEmail(const std::wstring& text) {
  const std::size_t at = text.find(L'@');
  if (at == 0 || at == std::wstring::npos || text.find(L'@', at + 1) != std::wstring::npos)
    return false;
  const std::size_t dot = text.find(L'.', at + 2);
  return dot != std::wstring::npos && dot + 1 < text.size();
}

// The chunk without the punctuation around it (currency signs stay).
std::wstring stripped(const std::wstring& chunk) {
  const auto keeps = [](wchar_t c) { return isWordCharacter(c) || isCurrency(c); };
  const auto first = std::find_if(chunk.begin(), chunk.end(), keeps);
  // base() of the reverse match is one past the last kept character, so "(hello)," gives "hello".
  const auto last = std::find_if(chunk.rbegin(), chunk.rend(), keeps).base();
  // With nothing to keep, first is the end and last the beginning, so the test also covers empty
  // and all-punctuation chunks.
  return first < last ? std::wstring(first, last) : std::wstring();
}

void replaceAll(std::wstring& text, const std::wstring& phrase, const std::wstring& replacement) {
  // An empty phrase matches at every position and the loop would never end.
  if (phrase.empty()) return;
  // The search resumes behind the inserted text, so a replacement that contains its own phrase,
  // "a" by "aa", is not replaced again.
  for (std::size_t at = text.find(phrase); at != std::wstring::npos;
       at = text.find(phrase, at + replacement.size()))
    text.replace(at, phrase.size(), replacement);
}

}  // namespace

const std::vector<std::wstring>& defaultStopwords() {
  // Entries have no apostrophes because addChunk splits there: "don't" reaches addWord as "don"
  // and "t".
  static const std::vector<std::wstring> words{
      L"a",      L"about",  L"above", L"after",  L"again",    L"against",    L"all",  L"am",
      L"an",     L"and",    L"any",   L"are",    L"as",       L"at",         L"be",   L"because",
      L"been",   L"before", L"being", L"below",  L"between",  L"both",       L"but",  L"by",
      L"can",    L"could",  L"did",   L"do",     L"does",     L"doing",      L"down", L"during",
      L"each",   L"few",    L"for",   L"from",   L"further",  L"had",        L"has",  L"have",
      L"having", L"he",     L"her",   L"here",   L"hers",     L"herself",    L"him",  L"himself",
      L"his",    L"how",    L"i",     L"if",     L"in",       L"into",       L"is",   L"it",
      L"its",    L"itself", L"just",  L"me",     L"more",     L"most",       L"my",   L"myself",
      L"no",     L"nor",    L"not",   L"now",    L"of",       L"off",        L"on",   L"once",
      L"only",   L"or",     L"other", L"our",    L"ours",     L"ourselves",  L"out",  L"over",
      L"own",    L"same",   L"she",   L"should", L"so",       L"some",       L"such", L"than",
      L"that",   L"the",    L"their", L"theirs", L"them",     L"themselves", L"then", L"there",
      L"these",  L"they",   L"this",  L"those",  L"through",  L"to",         L"too",  L"under",
      L"until",  L"up",     L"very",  L"was",    L"we",       L"were",       L"what", L"when",
      L"where",  L"which",  L"while", L"who",    L"whom",     L"why",        L"will", L"with",
      L"would",  L"you",    L"your",  L"yours",  L"yourself", L"yourselves"};
  return words;
}

std::wstring lowerCased(std::wstring text) {
  const std::ctype<wchar_t>* unicode = unicodeCharacters();
  for (wchar_t& c : text)
    c = unicode ? unicode->tolower(c) : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

TermExtractor::TermExtractor(TermRules rules) : rules_(std::move(rules)) {
  if (rules_.stem) {
    // The UTF-8 stemmer is why addWord converts each word to bytes and back. On failure stemmer_
    // is null, so the throw leaves nothing to release.
    stemmer_ = sb_stemmer_new("english", "UTF_8");
    if (!stemmer_) throwBadModelInput("The English stemmer cannot be started.");
  }
}

// Copying is deleted, so the handle has one owner and is released once.
TermExtractor::~TermExtractor() {
  if (stemmer_) sb_stemmer_delete(stemmer_);
}

std::vector<std::wstring> TermExtractor::terms(const std::wstring& document) const {
  std::wstring text = lowerCased(document);
  // Replacements run in list order on each other's output, and match inside words too: a phrase
  // "cat" also changes "category".
  for (const auto& [phrase, replacement] : rules_.phraseReplacements)
    replaceAll(text, phrase, replacement);
  std::vector<std::wstring> terms;
  const bool phrases = !rules_.startPhrase.empty() && !rules_.endPhrase.empty();
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = phrases ? text.find(rules_.startPhrase, at) : std::wstring::npos;
    // The search starts behind the whole start mark, so both marks may be the same text.
    const std::size_t close = open == std::wstring::npos
                                  ? std::wstring::npos
                                  : text.find(rules_.endPhrase, open + rules_.startPhrase.size());
    // A start mark without an end mark is plain text, and the rest of the document is split with
    // it.
    const std::size_t plainEnd = close == std::wstring::npos ? text.size() : open;
    std::wstring chunk;
    // Running up to and including plainEnd flushes the last chunk without white space after it;
    // addChunk drops the empty chunks that repeated spaces give.
    for (std::size_t i = at; i <= plainEnd; ++i) {
      if (i == plainEnd || std::iswspace(static_cast<wint_t>(text[i])) || text[i] == L'\u00A0') {
        addChunk(std::move(chunk), terms);
        chunk.clear();
      } else {
        chunk += text[i];
      }
    }
    if (close == std::wstring::npos) break;
    // The marked phrase: its words joined by "_".
    std::wstring phrase;
    std::wstring word;
    // The step at close flushes the last word: "new york, ny" between the marks becomes
    // "new_york_ny".
    for (std::size_t i = open + rules_.startPhrase.size(); i <= close; ++i) {
      if (i < close && isWordCharacter(text[i])) {
        word += text[i];
      } else if (!word.empty()) {
        phrase += (phrase.empty() ? L"" : L"_") + word;
        word.clear();
      }
    }
    // A phrase meets only the exclusion and inclusion lists: no synonyms, stop words, length
    // limits or stemming.
    if (!phrase.empty() && kept(phrase)) terms.push_back(phrase);
    at = close + rules_.endPhrase.size();
  }
  return terms;
}

void TermExtractor::addChunk(std::wstring chunk, std::vector<std::wstring>& terms) const {
  const std::wstring core = stripped(chunk);
  if (core.empty()) return;
  const std::wstring* token = nullptr;
  if (isEmail(core)) {
    token = &rules_.emailToken;
  } else if (isUrl(core)) {
    token = &rules_.urlToken;
  } else if (isMoney(core)) {
    token = &rules_.moneyToken;
  } else if (isNumber(core)) {
    token = &rules_.numberToken;
  }
  if (token) {
    // Tokens bypass addWord and kept(), so the exclusion and inclusion lists do not touch them.
    if (!token->empty()) terms.push_back(*token);
    return;
  }
  std::wstring word;
  for (wchar_t c : core) {
    if (isWordCharacter(c)) {
      word += c;
    } else if (!word.empty()) {
      addWord(std::move(word), terms);
      word.clear();
    }
  }
  if (!word.empty()) addWord(std::move(word), terms);
}

void TermExtractor::addWord(std::wstring word, std::vector<std::wstring>& terms) const {
  // One lookup only: the mapped term is not mapped again, but it can still be dropped as a stop
  // word or for its length.
  const auto synonym = rules_.termOfSynonym.find(word);
  if (synonym != rules_.termOfSynonym.end()) word = synonym->second;
  if (rules_.stopwords.count(word) || word.size() > rules_.maxTermLength) return;
  if (stemmer_) {
    const std::string bytes = toUtf8(word);
    // The result belongs to the stemmer and lasts until its next call, so it is decoded at once;
    // its length must be read after stemming.
    const sb_symbol* stem = sb_stemmer_stem(
        stemmer_, reinterpret_cast<const sb_symbol*>(bytes.data()), static_cast<int>(bytes.size()));
    if (!stem) throwBadModelInput("The stemmer ran out of memory.");
    std::wstring stemmed;
    decodeUtf8(std::string_view(reinterpret_cast<const char*>(stem),
                                static_cast<std::size_t>(sb_stemmer_length(stemmer_))),
               stemmed);
    word = std::move(stemmed);
  }
  // The lists see the stem: with stemming on, "running" arrives as "run", and an entry "running"
  // would not match it.
  if (word.size() < rules_.minStemmedTermLength || !kept(word)) return;
  terms.push_back(std::move(word));
}

bool TermExtractor::kept(const std::wstring& term) const {
  // Exclusion wins when a term is in both lists.
  if (rules_.exclusions.count(term)) return false;
  return rules_.inclusions.empty() || rules_.inclusions.count(term) > 0;
}

}  // namespace Vexaro::TextMining
