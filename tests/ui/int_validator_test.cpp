// The integer validator: its key filter as a table of (rule, text, selection, key) cases,
// the messages of its six rules, and the range invariant of its constructor.
#include "quizmint/ui/int_validator.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

namespace {

// One filter row: the validator's style and range, the field's current text, the selection [from,
// to) that the key replaces (equal ends mean a caret), the key code, and the expected verdict.
struct KeyCase {
    int style, minimum, maximum;
    const char* text;
    long from, to;
    int key;
    bool accepted;
};

// Spells out every field of the row so a failing EXPECT names the exact case.
std::string describe(const KeyCase& c)
{
    return "style " + std::to_string(c.style) + " [" + std::to_string(c.minimum) + "," + std::to_string(c.maximum) +
           "] text '" + c.text + "' sel " + std::to_string(c.from) + "-" + std::to_string(c.to) + " key " +
           std::to_string(c.key);
}

TEST(IntValidatorKeys, MarksEditorRangeOneToNinetyNine)
{
    const int R = wxINTVAL_RANGE;
    // The filter judges the text as it would be after the key. "5" with the caret at 0 and key '0'
    // gives "05" and is refused, while the caret at 1 gives "50" and is allowed. "12" with 0-2
    // selected becomes "4", and with 0-1 selected becomes "92". Editing and navigation keys pass
    // whatever the text.
    const KeyCase cases[] = {
        {R, 1, 99, "", 0, 0, '0', false},                                           // zero may not begin the number
        {R, 1, 99, "5", 0, 0, '0', false},                                          // nor go in front of it
        {R, 1, 99, "5", 1, 1, '0', true},                                           // 50
        {R, 1, 99, "", 0, 0, '7', true},          {R, 1, 99, "9", 1, 1, '9', true}, // 99
        {R, 1, 99, "10", 2, 2, '0', false},                                         // 100
        {R, 1, 99, "12", 0, 2, '4', true},                                          // typing over the selection: 4
        {R, 1, 99, "12", 0, 1, '9', true},                                          // 92
        {R, 1, 99, "", 0, 0, '-', false},         {R, 1, 99, "", 0, 0, 'a', false},
        {R, 1, 99, "", 0, 0, ' ', false},         {R, 1, 99, "12", 2, 2, WXK_BACK, true},
        {R, 1, 99, "12", 1, 1, WXK_DELETE, true}, {R, 1, 99, "12", 1, 1, WXK_LEFT, true},
        {R, 1, 99, "12", 1, 1, WXK_TAB, true},    {R, 1, 99, "12", 1, 1, WXK_RETURN, true},
        {R, 10, 99, "", 0, 0, '5', false}, // alone it reads below the minimum
        {R, 10, 99, "", 0, 0, '9', false},        {R, 10, 99, "1", 1, 1, '5', true},
        {R, -20, 20, "", 0, 0, '-', true},   // a negative minimum lets the sign through
        {R, -20, 20, "-", 1, 1, '0', false}, // "-0"
        {R, -20, 20, "-", 1, 1, '3', true},       {R, -20, 20, "-2", 2, 2, '5', false}, // -25
        {R, -20, 20, "5", 1, 1, '-', false},                                            // the sign only in front
    };
    // Argument order differs from the row's field order: key comes before text and selection.
    for (const KeyCase& c : cases)
        EXPECT_EQ(IntValidatorAcceptsKey(c.style, c.minimum, c.maximum, c.key, c.text, c.from, c.to), c.accepted)
            << describe(c);
}

TEST(IntValidatorKeys, OtherRules)
{
    // Range 0 to 100 is passed in every row but matters only for the cases the comments mark. The
    // sign is allowed where the rule or a negative minimum permits it, and "-" followed by '0' is
    // refused under ANY and NEGATIVE alike.
    const KeyCase cases[] = {
        {wxINTVAL_ANY, 0, 100, "", 0, 0, '-', true},
        {wxINTVAL_ANY, 0, 100, "", 0, 0, '0', true},
        {wxINTVAL_ANY, 0, 100, "-", 1, 1, '0', false},
        {wxINTVAL_ANY, 0, 100, "12", 0, 0, '0', true}, // a leading zero is fine here
        {wxINTVAL_ANY, 0, 100, "5", 0, 0, '9', true},  // no range check
        {wxINTVAL_POSITIVE, 0, 100, "", 0, 0, '0', false},
        {wxINTVAL_POSITIVE, 0, 100, "", 0, 0, '-', false},
        {wxINTVAL_NEGATIVE, 0, 100, "-", 1, 1, '0', false},
        {wxINTVAL_NEGATIVE, 0, 100, "", 0, 0, '-', true},
        {wxINTVAL_NON_NEGATIVE, 0, 100, "", 0, 0, '-', false},
        {wxINTVAL_NON_NEGATIVE, -5, 100, "", 0, 0, '-', true}, // passes the filter; Validate refuses
        {wxINTVAL_NON_NEGATIVE, 0, 100, "", 0, 0, '0', true},
        {wxINTVAL_NON_POSITIVE, 0, 100, "", 0, 0, '0', true},
        {wxINTVAL_NON_POSITIVE, 0, 100, "", 0, 0, 'x', false},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(IntValidatorAcceptsKey(c.style, c.minimum, c.maximum, c.key, c.text, c.from, c.to), c.accepted)
            << describe(c);
}

TEST(IntValidatorRules, MessagesOfTheSixRules)
{
    // One row gives a rule, whether the text parsed as a number, the parsed value, and the
    // expected message template; an empty message means the value passes.
    struct Case {
        int style;
        bool numeric;
        long value;
        const char* message;
    } const cases[] = {
        {wxINTVAL_NEGATIVE, true, -1, ""},
        {wxINTVAL_NEGATIVE, true, 0, "'%s' should be less than zero."},
        {wxINTVAL_NON_POSITIVE, true, 0, ""},
        {wxINTVAL_NON_POSITIVE, true, 1, "'%s' should be less than or equal to zero."},
        {wxINTVAL_ANY, true, -7, ""},
        {wxINTVAL_NON_NEGATIVE, true, -1, "'%s' should be greater than or equal to zero."},
        {wxINTVAL_POSITIVE, true, 0, "'%s' should be greater than zero."},
        {wxINTVAL_POSITIVE, true, 1, ""},
        {wxINTVAL_RANGE, true, 99, ""},
        {wxINTVAL_RANGE, true, 100, "'%s' should be in the range 1 to 99."},
        {wxINTVAL_RANGE, true, 0, "'%s' should be in the range 1 to 99."},
        {wxINTVAL_ANY, false, 0, "'%s' should be numeric."},
        {wxINTVAL_RANGE, false, 0, "'%s' should be numeric."},
        {42, true, -1000, ""},
    };
    // The range is fixed at 1 to 99, which is where the range message's numbers come from. A
    // non-numeric entry gives the numeric message whatever the style, and style 42, which is none
    // of the six, accepts -1000.
    for (const Case& c : cases)
        EXPECT_EQ(IntValidatorProblem(c.style, 1, 99, c.numeric, c.value), c.message) << c.style << " " << c.value;
}

TEST(IntValidatorRules, MaximumStaysAboveMinimum)
{
    // When the maximum is not above the minimum, the constructor makes it minimum + 1: (5,5) and
    // (5,3) both give 6, while (1,99) is kept.
    EXPECT_EQ(wxIntValidator(wxINTVAL_RANGE, nullptr, 5, 5).GetMaximum(), 6);
    EXPECT_EQ(wxIntValidator(wxINTVAL_RANGE, nullptr, 5, 3).GetMaximum(), 6);
    EXPECT_EQ(wxIntValidator(wxINTVAL_RANGE, nullptr, 1, 99).GetMaximum(), 99);
    const wxIntValidator byDefault;
    EXPECT_EQ(byDefault.GetStyle(), wxINTVAL_ANY);
    EXPECT_EQ(byDefault.GetMinimum(), 0);
    EXPECT_EQ(byDefault.GetMaximum(), 100);
    // Without a window and a variable the transfers and the check do nothing.
    wxIntValidator unbound(wxINTVAL_RANGE, nullptr, 1, 99);
    // With no window and no bound variable, each of the four calls reports false.
    EXPECT_FALSE(unbound.CheckValidator());
    EXPECT_FALSE(unbound.TransferToWindow());
    EXPECT_FALSE(unbound.TransferFromWindow());
    EXPECT_FALSE(unbound.Validate(nullptr));
    // Made by class name, as the toolkit can.
    wxObject* made = wxCreateDynamicObject("wxIntValidator");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(wxDynamicCast(made, wxIntValidator), nullptr);
    delete made;
}

} // namespace
