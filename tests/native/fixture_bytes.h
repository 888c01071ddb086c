#pragma once
// The bytes of a file of tests/shared/fixtures (FIXTURE_DIR), such as "szdd/text.txt_".

#include <fstream>
#include <iterator>
#include <string>

inline std::string FixtureBytes(const std::string& relative) {
  std::ifstream in(std::string(FIXTURE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
