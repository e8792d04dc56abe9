// Every session test process gets a user data folder of its own (the folder is looked up once
// per process, so it is set before any test runs).

#include <gtest/gtest.h>
#include <stdlib.h>

#include "session_test_support.h"

int main(int argc, char** argv) {
  velunta::session::testing_support::temp_folder data_home;
  ::setenv("XDG_DATA_HOME", data_home.path().c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
