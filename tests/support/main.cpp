/*
 * Runs the tests through run_beside_windows, or directly when they are merely listed.
 */
#include <gmock/gmock.h>

#include "support/user.h"

int main(int count, char** arguments)
{
    testing::InitGoogleMock(&count, arguments);
    return GTEST_FLAG_GET(list_tests) ? RUN_ALL_TESTS() : zolta::support::run_beside_windows(RUN_ALL_TESTS);
}
