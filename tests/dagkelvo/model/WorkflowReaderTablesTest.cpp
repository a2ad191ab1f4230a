/*
 * Checks two lookups of the workflow reader: sectionOfKey finds the section for a key in any
 * letter case, and resultEntryKindOf gives a section's entry kind, or null where it has none.
 */
#include "dagkelvo/model/WorkflowReaderTables.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkflowReaderTables, SectionsIgnoringCase) {
  EXPECT_EQ(sectionOfKey(L"INPUTPARAMETERS"), WorkflowSection::inputParameters);
  EXPECT_EQ(sectionOfKey(L"using"), WorkflowSection::usingText);
  // A skipped key is known to the table, unlike one that yields none.
  EXPECT_EQ(sectionOfKey(L"decisionTables"), WorkflowSection::skipped);
  EXPECT_EQ(sectionOfKey(L"flowName"), WorkflowSection::none);
  ASSERT_NE(resultEntryKindOf(WorkflowSection::actions), nullptr);
  EXPECT_STREQ(resultEntryKindOf(WorkflowSection::actions)->valueType, L"dataset");
  EXPECT_EQ(resultEntryKindOf(WorkflowSection::outputResults), nullptr);
}

}  // namespace
