/*
 * Lets the shared file scenarios run against platform::fs through the FileCalls interface. Calls
 * that do one thing pass their arguments straight on and hand back the result's Code(), so
 * scenarios compare plain numbers; the two listing calls walk a FileSearch instead. The class
 * keeps no state of its own, so what one call leaves for the next lies in the file system alone.
 */
#pragma once
// The scenario calls on our own file service (whichever back end is linked).

#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "tests/shared/file_scenarios.h"

namespace file_scenarios {

class PlatformFileCalls : public FileCalls {
 public:
  std::uint32_t MakeFolder(const std::string& path) override {
    return platform::fs::MakeFolder(path).Code();
  }
  std::uint32_t RemoveFolder(const std::string& path) override {
    return platform::fs::RemoveFolder(path).Code();
  }
  std::uint32_t MakeFile(const std::string& path, const std::string& bytes) override {
    return platform::fs::WriteAll(path, bytes).Code();
  }
  std::uint32_t ReadAttributes(const std::string& path, std::uint32_t& attributes) override {
    return platform::fs::ReadAttributes(path, attributes).Code();
  }
  std::uint32_t WriteAttributes(const std::string& path, std::uint32_t attributes) override {
    return platform::fs::WriteAttributes(path, attributes).Code();
  }
  std::uint32_t Copy(const std::string& source, const std::string& target,
                     bool failIfExists) override {
    return platform::fs::CopyOneFile(source, target, failIfExists).Code();
  }
  std::uint32_t Delete(const std::string& path) override {
    return platform::fs::DeleteOneFile(path).Code();
  }
  std::uint32_t FindFirst(const std::string& pattern) override {
    // The search is a temporary, so its code is taken before it goes at the end of the statement.
    return platform::fs::FileSearch(pattern).Result().Code();
  }
  std::vector<std::string> Names(const std::string& folder) override {
    std::vector<std::string> names;
    platform::fs::FileSearch search(folder + "\\*.*");
    // The search stands on its first match once constructed, so Found() is asked before Next(). A
    // search that finds nothing gives an empty list, with no error code.
    for (bool found = search.Found(); found; found = search.Next()) {
      const std::string& name = search.Current().name;
      if (name != "." && name != "..") names.push_back(name);
    }
    return names;
  }
  std::vector<std::uint32_t> FoundAttributes(const std::string& pattern) override {
    std::vector<std::uint32_t> found;
    platform::fs::FileSearch search(pattern);
    // Unlike Names, this filters nothing: a pattern that matches the dot entries gets their
    // attributes too.
    for (bool more = search.Found(); more; more = search.Next()) {
      found.push_back(search.Current().attributes);
    }
    return found;
  }
};

}  // namespace file_scenarios
