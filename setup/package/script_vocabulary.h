#pragma once
// The sections and keys that the setup program reads from its script, and the names a writer
// may have meant when a name matches none of them. The list is not written down here: it is
// taken from the program's own readers (start-up, the install plan, the uninstall entry's name,
// the program started at the end), run once on a script that answers every key, so it names
// exactly what they ask for, numbered keys with the ranges they read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup::package {

struct NumberedWord {
  std::string word;  // "File"
  int first = 0;     // the numbers read, both ends included
  int last = 0;
};

struct VocabularySection {
  std::string name;                    // as the program writes it: "CopyFile"
  std::vector<std::string> keys;       // every key read, numbered ones included
  std::vector<std::string> matchKeys;  // the keys as the reader compares names
  std::vector<NumberedWord> numbered;  // the numbered key words among them
};

class ScriptVocabulary {
 public:
  // Built once from the readers.
  static const ScriptVocabulary& Get();

  const std::vector<VocabularySection>& Sections() const { return sections_; }

  // The section or key as the program writes it, found as the reader finds names (letters A to
  // Z in either case); nothing when the program reads no such name. Names are the file's
  // Shift-JIS.
  const VocabularySection* FindSection(std::string_view name) const;
  std::optional<std::string> FindKey(const VocabularySection& section, std::string_view key) const;
  // The numbered key word of the section that `word` names, regardless of case.
  const NumberedWord* FindNumberedWord(const VocabularySection& section,
                                       std::string_view word) const;

 private:
  std::vector<VocabularySection> sections_;
};

// The distance between two names for "did you mean": insertions, deletions, substitutions and
// swaps of neighbours, letters compared regardless of case. Names far apart in length are far
// apart: past a difference of 2 the distance is only said to be large.
int NameDistance(std::string_view a, std::string_view b);

// Whether a distance makes a name a likely slip for a name of this length.
bool IsNearMiss(int distance, std::string_view name);

}  // namespace setup::package
