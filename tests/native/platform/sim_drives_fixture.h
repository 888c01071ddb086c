#pragma once
// A fresh simulated machine for each test: drive C: (and D:) in a temporary host folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/sim/drives.h"

class SimDrives : public testing::Test {
 protected:
  void SetUp() override {
    std::string folder = (std::filesystem::temp_directory_path() / "simdrives-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    root_ = folder;
    platform::sim::SetDriveRoot(root_);
    std::filesystem::create_directory(root_ + "/d");
  }
  void TearDown() override {
    platform::sim::SetDriveRoot("");
    std::filesystem::remove_all(root_);
  }

  // Where a path of drive C: lies on the host.
  std::string Host(const std::string& belowC) const { return root_ + "/c/" + belowC; }

  std::string root_;
};
