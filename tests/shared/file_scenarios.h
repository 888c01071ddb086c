#pragma once
// File-system scenarios with the error codes and attributes that the platform gives for them.
// The same table holds the platform itself (under Wine), our Win32 back end and our simulated
// one to the same answers. Each back end supplies its calls through FileCalls.

#include <cstdint>
#include <string>
#include <vector>

namespace file_scenarios {

// The file calls of one back end; paths as that back end takes them, results its error codes.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual std::uint32_t MakeFolder(const std::string& path) = 0;
  virtual std::uint32_t RemoveFolder(const std::string& path) = 0;
  virtual std::uint32_t MakeFile(const std::string& path, const std::string& bytes) = 0;
  virtual std::uint32_t ReadAttributes(const std::string& path, std::uint32_t& attributes) = 0;
  virtual std::uint32_t WriteAttributes(const std::string& path, std::uint32_t attributes) = 0;
  virtual std::uint32_t Copy(const std::string& source, const std::string& target,
                             bool failIfExists) = 0;
  virtual std::uint32_t Delete(const std::string& path) = 0;
  // 0 when the search finds an entry, otherwise the search's error code.
  virtual std::uint32_t FindFirst(const std::string& pattern) = 0;
  // The names in a folder, without "." and "..".
  virtual std::vector<std::string> Names(const std::string& folder) = 0;
  // The attributes of every entry the search finds, "." and ".." included; none when it fails.
  virtual std::vector<std::uint32_t> FoundAttributes(const std::string& pattern) = 0;
};

inline constexpr std::uint32_t kAsDocumented = 0xFFFFFFFF;

enum class Kind { kFile, kReadOnlyFile, kHiddenFile, kFolder, kReadOnlyFolder, kHiddenFolder };

struct Entry {
  Kind kind;
  std::string name;
};

enum class Operation {
  kCopy,
  kCopyUnlessPresent,
  kDelete,
  kMakeFolder,
  kRemoveFolder,
  kArchiveOnly,
  kFindFirst,
  // The search finds an entry that is neither hidden nor system (what tells the setup program
  // that a folder exists): 0, otherwise 2.
  kFindVisible
};

struct Scenario {
  const char* title;
  std::vector<Entry> before;
  Operation operation;
  std::string path;    // the source for a copy
  std::string target;  // copies only
  std::uint32_t error;
  // Attributes of the copy's target (otherwise of `path`) afterwards; 0 = not looked at.
  std::uint32_t attributesAfter = 0;
  // Where Wine (run as root, as here) departs from the platform's documented answer: its code
  // for the ANSI call and for our Win32 back end (which applies the path limit itself).
  std::uint32_t wineAnsi = kAsDocumented;
  std::uint32_t wineOurs = kAsDocumented;
};

inline constexpr std::uint32_t kReadOnly = 0x01;
inline constexpr std::uint32_t kHidden = 0x02;
inline constexpr std::uint32_t kSystem = 0x04;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;

// A name longer than any path the platform takes.
inline std::string LongName() { return std::string(270, 'L'); }

inline std::vector<Scenario> Scenarios() {
  using enum Kind;
  using enum Operation;
  const std::string longName = LongName();
  return {
      // The platform refuses to replace a read-only or hidden file; Wine replaces it.
      {"copy onto a read-only target",
       {{kFile, "src"}, {kReadOnlyFile, "dst"}},
       kCopy,
       "src",
       "dst",
       5,
       0,
       0,
       0},
      {"copy onto a hidden target",
       {{kFile, "src"}, {kHiddenFile, "dst"}},
       kCopy,
       "src",
       "dst",
       5,
       0,
       0,
       0},
      {"copy from a missing source", {{kFile, "dst"}}, kCopy, "none", "dst", 2},
      {"copy from a missing folder", {}, kCopy, "nofolder\\src", "dst", 3},
      {"copy into a missing folder", {{kFile, "src"}}, kCopy, "src", "nofolder\\dst", 3},
      {"copy unless present",
       {{kFile, "src"}, {kFile, "dst"}},
       kCopyUnlessPresent,
       "src",
       "dst",
       80},
      {"copy a folder", {{kFolder, "dir"}}, kCopy, "dir", "dst", 5},
      {"copy onto a folder", {{kFile, "src"}, {kFolder, "dir"}}, kCopy, "src", "dir", 5},
      {"copy a read-only source",
       {{kReadOnlyFile, "src"}},
       kCopy,
       "src",
       "dst",
       0,
       kReadOnly | kArchive},
      {"copy over a plain file",
       {{kFile, "src"}, {kFile, "dst"}},
       kCopy,
       "src",
       "dst",
       0,
       kArchive},
      {"copy, names in another case",
       {{kFile, "src"}, {kFile, "dst"}},
       kCopy,
       "SRC",
       "DST",
       0,
       kArchive},
      // Wine's ANSI copy limits only its first path; the host then refuses the long name.
      {"copy with a long target", {{kFile, "src"}}, kCopy, "src", longName, 206, 0, 2},
      {"copy with a long source", {}, kCopy, longName, "dst", 206},
      {"delete a missing file", {}, kDelete, "none", "", 2},
      {"delete in a missing folder", {}, kDelete, "nofolder\\none", "", 3},
      {"delete a read-only file", {{kReadOnlyFile, "ro"}}, kDelete, "ro", "", 5},
      {"delete a folder", {{kFolder, "dir"}}, kDelete, "dir", "", 5},
      {"delete a plain file", {{kFile, "f"}}, kDelete, "F", "", 0},
      {"delete with a long name", {}, kDelete, longName, "", 206},
      {"make an existing folder", {{kFolder, "dir"}}, kMakeFolder, "dir", "", 183},
      {"make a folder where a file is", {{kFile, "f"}}, kMakeFolder, "f", "", 183},
      {"make a folder in a missing one", {}, kMakeFolder, "nofolder\\dir", "", 3},
      {"make a folder", {}, kMakeFolder, "dir", "", 0, kDirectory},
      {"make a folder, trailing backslash", {}, kMakeFolder, "dir\\", "", 0, kDirectory},
      {"make a folder with a long name", {}, kMakeFolder, longName, "", 206},
      {"remove a folder that is not empty",
       {{kFolder, "dir"}, {kFile, "dir\\f"}},
       kRemoveFolder,
       "dir",
       "",
       145},
      {"remove a missing folder", {}, kRemoveFolder, "dir", "", 2},
      {"remove a folder in a missing one", {}, kRemoveFolder, "nofolder\\dir", "", 3},
      {"remove a file as a folder", {{kFile, "f"}}, kRemoveFolder, "f", "", 267},
      {"remove a read-only folder", {{kReadOnlyFolder, "dir"}}, kRemoveFolder, "dir", "", 0},
      {"remove an empty folder", {{kFolder, "dir"}}, kRemoveFolder, "DIR\\", "", 0},
      {"remove a folder with a long name", {}, kRemoveFolder, longName, "", 206},
      {"archive-only on a read-only file",
       {{kReadOnlyFile, "ro"}},
       kArchiveOnly,
       "ro",
       "",
       0,
       kArchive},
      {"archive-only on a hidden file", {{kHiddenFile, "h"}}, kArchiveOnly, "h", "", 0, kArchive},
      {"archive-only on a missing file", {}, kArchiveOnly, "none", "", 2},
      {"archive-only in a missing folder", {}, kArchiveOnly, "nofolder\\none", "", 3},
      {"archive-only with a long name", {}, kArchiveOnly, longName, "", 206},
      {"search an empty folder", {{kFolder, "dir"}}, kFindFirst, "dir\\*.*", "", 0},
      {"search without a match", {{kFolder, "dir"}}, kFindFirst, "dir\\*.txt", "", 2},
      {"search a file by name", {{kFile, "f.txt"}}, kFindFirst, "F.TXT", "", 0},
      {"search a missing folder", {}, kFindFirst, "nofolder\\*.*", "", 3},
      {"search a file as a folder", {{kFile, "f"}}, kFindFirst, "f\\*.*", "", 123},
      {"search with a long pattern", {}, kFindFirst, longName + "\\*.*", "", 206},
      // A folder is seen by its visible entries, "." (the folder itself) and ".." (its parent)
      // among them.
      {"a visible empty folder is seen", {{kFolder, "dir"}}, kFindVisible, "dir\\*.*", "", 0},
      {"a hidden empty folder is seen by its parent",
       {{kHiddenFolder, "hid"}},
       kFindVisible,
       "hid\\*.*",
       "",
       0},
      {"a hidden folder under a hidden parent",
       {{kHiddenFolder, "hid"}, {kHiddenFolder, "hid\\sub"}},
       kFindVisible,
       "hid\\sub\\*.*",
       "",
       2},
      {"a folder under a hidden parent",
       {{kHiddenFolder, "hid"}, {kFolder, "hid\\sub"}},
       kFindVisible,
       "hid\\sub\\*.*",
       "",
       0},
      {"make a hidden folder again", {{kHiddenFolder, "hid"}}, kMakeFolder, "hid", "", 183},
  };
}

inline std::string Join(const std::string& base, const std::string& name) {
  return base + "\\" + name;
}

inline std::uint32_t Prepare(FileCalls& calls, const std::string& base, const Entry& entry) {
  const std::string path = Join(base, entry.name);
  switch (entry.kind) {
    case Kind::kFolder:
      return calls.MakeFolder(path);
    case Kind::kReadOnlyFolder:
      return calls.MakeFolder(path) | calls.WriteAttributes(path, kReadOnly | kDirectory);
    case Kind::kHiddenFolder:
      return calls.MakeFolder(path) | calls.WriteAttributes(path, kHidden | kDirectory);
    case Kind::kReadOnlyFile:
      return calls.MakeFile(path, entry.name) | calls.WriteAttributes(path, kReadOnly);
    case Kind::kHiddenFile:
      return calls.MakeFile(path, entry.name) | calls.WriteAttributes(path, kHidden);
    case Kind::kFile:
      break;
  }
  return calls.MakeFile(path, entry.name);
}

inline std::uint32_t Perform(FileCalls& calls, const std::string& base, const Scenario& s) {
  const std::string path = Join(base, s.path);
  switch (s.operation) {
    case Operation::kCopy:
      return calls.Copy(path, Join(base, s.target), false);
    case Operation::kCopyUnlessPresent:
      return calls.Copy(path, Join(base, s.target), true);
    case Operation::kDelete:
      return calls.Delete(path);
    case Operation::kMakeFolder:
      return calls.MakeFolder(path);
    case Operation::kRemoveFolder:
      return calls.RemoveFolder(path);
    case Operation::kArchiveOnly:
      return calls.WriteAttributes(path, kArchive);
    case Operation::kFindVisible:
      for (const std::uint32_t attributes : calls.FoundAttributes(path)) {
        if ((attributes & (kHidden | kSystem)) == 0) return 0;
      }
      return 2;
    case Operation::kFindFirst:
      break;
  }
  return calls.FindFirst(path);
}

// Everything below `folder` goes; the folder itself stays.
inline void Clear(FileCalls& calls, const std::string& folder) {
  for (const std::string& name : calls.Names(folder)) {
    const std::string path = Join(folder, name);
    std::uint32_t attributes = 0;
    calls.ReadAttributes(path, attributes);
    calls.WriteAttributes(path, (attributes & kDirectory) | kArchive);
    if ((attributes & kDirectory) != 0) {
      Clear(calls, path);
      calls.RemoveFolder(path);
    } else {
      calls.Delete(path);
    }
  }
}

struct Outcome {
  std::uint32_t preparation = 0;  // 0 when every entry was made
  std::uint32_t error = 0;
  std::uint32_t attributesAfter = 0;
};

// Runs one scenario in the empty folder `base` and empties it again.
inline Outcome Run(FileCalls& calls, const std::string& base, const Scenario& s) {
  Outcome outcome;
  for (const Entry& entry : s.before) outcome.preparation |= Prepare(calls, base, entry);
  outcome.error = Perform(calls, base, s);
  if (s.attributesAfter != 0) {
    const bool copy = s.operation == Operation::kCopy;
    calls.ReadAttributes(Join(base, copy ? s.target : s.path), outcome.attributesAfter);
  }
  Clear(calls, base);
  return outcome;
}

}  // namespace file_scenarios
