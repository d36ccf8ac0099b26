/*
 * Checks the engine's error classes: a message given with arguments is formatted printf-style, one
 * given alone is kept exactly as written even with percent signs in it, and RestrictionError is a
 * type of its own that a LoadError handler does not catch.
 */
#include "quizmint/quizmintcore/errors.h"

#include <gtest/gtest.h>

TEST(EngineErrors, MessagesAreFormattedOrTakenAsTheyStand)
{
    try {
        throw qm::LoadError("Could not find %s", wxString("q.xml"));
    } catch (const qm::LoadError& e) {
        EXPECT_EQ(e.getMessage(), "Could not find q.xml");
    }
    try {
        throw qm::LoadError("part %d of %d", 2, 3);
    } catch (const qm::LoadError& e) {
        EXPECT_EQ(e.getMessage(), "part 2 of 3");
    }
    // a message without arguments is never read as a format
    EXPECT_EQ(qm::LoadError("100% sure %s").getMessage(), "100% sure %s");
    EXPECT_EQ(qm::SaveError("GeomInstance save() unimplemented.").getMessage(), "GeomInstance save() unimplemented.");
    EXPECT_EQ(qm::SaveError("layout %s", "x").getMessage(), "layout x");
    EXPECT_EQ(qm::RestrictionError("Value must be positive (%d)").getMessage(), "Value must be positive (%d)");
}

TEST(EngineErrors, CaughtThroughAReferenceToTheirClass)
{
    bool caught = false;
    try {
        throw qm::RestrictionError("stop");
    } catch (const qm::LoadError&) {
        // Reaching this handler would mean a RestrictionError was taken for a LoadError, so the
        // test fails here.
        FAIL();
    } catch (const qm::RestrictionError& e) {
        caught = e.getMessage() == "stop";
    }
    EXPECT_TRUE(caught);
}
