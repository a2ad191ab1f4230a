// The entry of the number format engine: up to four sections, the choice
// of the section that renders the value, and the formatter chain of each.
#include "kelvomod/functions/text/CFormatter.h"
#include "kelvomod/functions/text/SectionFormatters.h"

#include <array>
#include <cmath>

namespace kelvo {
namespace {

// Cuts a format into sections, parses them all before any value is drawn, then lets the first
// section that accepts the value render it. Parsing starts with a plain analyser; whenever it asks
// for another kind, a formatter of that kind takes over its state and goes on parsing. A single
// bad section makes the whole format fail with false. Sections are tried in order, so a failed
// condition passes the value on to the next one.
constexpr std::size_t kMaxSections = 4;

std::unique_ptr<CFormatter> createAnalyser(const FormatContext& context, double value,
                                           const wchar_t* text, std::int32_t length) {
  auto analyser = std::make_unique<CFormatter>();
  if (!analyser->init(value, text, length, context.decimalSeparator, context.thousandsSeparator))
    return nullptr;
  return analyser;
}

std::unique_ptr<CFormatter> parseNextSection(const FormatContext& context, double value,
                                             const wchar_t* text, std::int32_t length) {
  std::unique_ptr<CFormatter> formatter = createAnalyser(context, value, text, length);
  while (formatter) {
    const int result = formatter->parseSection();
    if (result == kFormatHandled) return formatter;
    if (result != kFormatSwitch) return nullptr;
    // The new formatter is built from the old one before this assignment destroys it, so initFrom
    // must leave no reference to its argument behind.
    formatter = createSectionFormatter(*formatter);
  }
  return nullptr;
}

// A section without a condition takes the value by its place and the count.
bool sectionTakesValue(std::size_t index, std::size_t count, double value, CFormatter& section) {
  switch (index) {
    case 0: return value > 0 || count == 1 || (count == 2 && value == 0);
    case 1:
      // The second section shows negatives without their sign: with two sections, -5 fails the
      // first test and is drawn here as 5. A negative value is then accepted as well, so no
      // untaken section is left negated.
      if (value < 0) section.negateValue();
      return value != 0 || std::isnan(value) || count == 2;
    case 2: return value == 0;
    default: return false;
  }
}

}  // namespace

std::unique_ptr<CFormatter> createSectionFormatter(CFormatter& previous) {
  std::unique_ptr<CFormatter> next;
  switch (previous.requestedKind()) {
    case FormatKind::FixedNumber: next = std::make_unique<CFixedNumberFormatter>(); break;
    case FormatKind::Fraction: next = std::make_unique<CFractionFormatter>(); break;
    case FormatKind::General: next = std::make_unique<CGeneralFormatter>(); break;
    case FormatKind::Scientific: next = std::make_unique<CScientificNumberFormatter>(); break;
    case FormatKind::DateTime: next = std::make_unique<CDateTimeFormatter>(); break;
    case FormatKind::Text: next = std::make_unique<CTextFormatter>(); break;
    default: return nullptr;
  }
  // Each formatter decides which kinds it may follow, so an impossible change of kind ends here as
  // null and rejects the format.
  if (!next->initFrom(previous)) return nullptr;
  return next;
}

bool formatWithSections(const FormatContext& context, double value, const std::wstring& format,
                        std::wstring& out) {
  std::array<std::unique_ptr<CFormatter>, kMaxSections> sections;
  std::size_t count = 0;
  const std::int32_t total =
      static_cast<std::int32_t>(std::min<std::size_t>(format.size(), 1u << 20));
  std::int32_t start = 0;
  // The test includes 0 so that an empty format still yields one section; sections[0] therefore
  // exists below.
  while (count < kMaxSections && total - start >= 0) {
    sections[count] = parseNextSection(context, value, format.c_str() + start, total - start);
    if (!sections[count]) return false;
    start += sections[count]->getFormatPos();
    ++count;
  }
  // Text left over after four sections makes the format invalid.
  if (total - start >= 0) return false;

  if ((count > 2 && sections[2]->hasCondition()) || (count > 3 && sections[3]->hasCondition()))
    return false;
  if (count > 3 && sections[3]->kind() != FormatKind::Text &&
      sections[3]->kind() != FormatKind::Undetermined)
    return false;
  if (count >= 2)
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 3); ++i)
      if (sections[i]->kind() == FormatKind::Text) return false;

  CFormatter* taken = nullptr;
  for (std::size_t i = 0; i < count && !taken; ++i) {
    CFormatter& section = *sections[i];
    if (section.hasCondition()) {
      if (!section.isSelected()) continue;
      // A conditional second section also drops the minus, unless its operator has the greater
      // bit.
      if (i == 1 && value < 0 && !(section.conditionOperator() & kConditionGreater))
        section.negateValue();
      taken = &section;
    } else if (sectionTakesValue(i, count, value, section)) {
      taken = &section;
    }
  }
  // Reached when, for example, the only section has a condition that the value fails.
  if (!taken) return sections[0]->formatAsGeneral(out);
  taken->select();
  return taken->format(out);
}

}  // namespace kelvo
