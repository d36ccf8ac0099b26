// Main for headless tests: wxWidgets' base library only, user folders isolated.
#include "test_environment.h"

#include <clocale>
#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    qmtest::isolate_user_folders();
    testing::InitGoogleTest(&argc, argv);
    wxInitializer wx;
    if (!wx.IsOk())
        return 2;
    const int rc = RUN_ALL_TESTS();
    qmtest::remove_user_folders();
    return rc;
}
