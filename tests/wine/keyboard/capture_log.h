#pragma once
// Reads the log that the MIDI capture device writes: one line per call it received.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wine_tests {

class CaptureLog {
 public:
  CaptureLog() {
    const char* path = std::getenv("MIDICAP_LOG");
    path_ = path != nullptr ? path : "";
  }
  bool Available() const { return !path_.empty(); }
  // Later calls to Lines() only return what was written after this point.
  void Mark() { mark_ = AllLines().size(); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> all = AllLines();
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(mark_, all.size())),
                                    all.end());
  }
  // The lines since the mark without their timestamps, for exact comparison.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const std::string& line : Lines()) {
      const auto space = line.find(' ');
      out.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return out;
  }

 private:
  std::vector<std::string> AllLines() const {
    std::ifstream in(path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }
  std::string path_;
  std::size_t mark_ = 0;
};

}  // namespace wine_tests
