// Event identifiers: "<calendar>:<UID>" and "<calendar>:<UID>/RID=<recurrence id>".
// What the stores do with them is in the store contract (storecontract.h).

#include "core/store/eventidentifier.h"

#include <gtest/gtest.h>

namespace {

TEST(EventIdentifierTest, ParsesMasterAndDetachedForms)
{
    EventIdentifier id;
    ASSERT_TRUE(EventIdentifier::parse(QStringLiteral("cal1:ABC-1/RID=20260302T090000Z"), &id));
    EXPECT_EQ(id.calendarIdentifier, QStringLiteral("cal1"));
    EXPECT_EQ(id.uid, QStringLiteral("ABC-1"));
    EXPECT_EQ(id.recurrenceId, QStringLiteral("20260302T090000Z"));
    EXPECT_EQ(id.toString(), QStringLiteral("cal1:ABC-1/RID=20260302T090000Z"));
    EXPECT_FALSE(EventIdentifier::parse(QStringLiteral("no-colon"), &id));
    EXPECT_FALSE(EventIdentifier::parse(QStringLiteral("cal:"), &id));
}

} // namespace
