/*
 * Learns which sections and keys the setup program reads by running its own readers on a probe
 * that records each request, so no list is kept by hand. Get does this once: Record collects the
 * names, then the number ranges and the folded names are derived from them. The Find methods
 * compare folded names and give back the program's spelling, while NameDistance and IsNearMiss
 * measure how far a misspelt name is from a known one.
 */
#include "setup/package/script_vocabulary.h"

#include <algorithm>
#include <cctype>

#include "platform/files/profile_document.h"
#include "setup/install/script/execute_file.h"
#include "setup/install/script/install_plan.h"
#include "setup/install/script/start_values.h"

namespace setup::package {

namespace {

using platform::profile::NameMatchKey;

// The word and the number of a key such as "File12"; no number for a key without digits at its
// end.
std::pair<std::string, std::optional<int>> SplitNumber(std::string_view key) {
  std::size_t digits = key.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(key[digits - 1]))) --digits;
  // "File12" gives "File" and 12. More than four digits count as no number, which also keeps
  // std::stoi within the range of int.
  if (digits == key.size() || key.size() - digits > 4) return {std::string(key), std::nullopt};
  return {std::string(key.substr(0, digits)), std::stoi(std::string(key.substr(digits)))};
}

void Record(std::vector<VocabularySection>& sections, std::string_view section,
            std::string_view key) {
  auto found = std::find_if(sections.begin(), sections.end(),
                            [&](const VocabularySection& s) { return s.name == section; });
  if (found == sections.end()) {
    VocabularySection added;
    added.name = section;
    sections.push_back(std::move(added));
    // push_back may move the elements, so the iterator is taken anew.
    found = sections.end() - 1;
  }
  // Readers may ask for a key more than once; it is kept once, at the place of its first request.
  if (std::find(found->keys.begin(), found->keys.end(), key) == found->keys.end()) {
    found->keys.emplace_back(key);
  }
}

void FindNumberedWords(VocabularySection& section) {
  for (const std::string& key : section.keys) {
    const std::pair<std::string, std::optional<int>> split = SplitNumber(key);
    const std::string& word = split.first;
    const std::optional<int>& number = split.second;
    if (!number) continue;
    auto found = std::find_if(section.numbered.begin(), section.numbered.end(),
                              [&](const NumberedWord& w) { return w.word == word; });
    if (found == section.numbered.end()) {
      section.numbered.push_back({word, *number, *number});
    } else {
      // The range widens whatever the order of the keys: 2, 1 and 3 end as first 1 and last 3.
      found->first = std::min(found->first, *number);
      found->last = std::max(found->last, *number);
    }
  }
}

}  // namespace

const ScriptVocabulary& ScriptVocabulary::Get() {
  // Built on the first call and kept until the program ends, so pointers handed out by the Find
  // methods stay valid.
  static const ScriptVocabulary vocabulary = [] {
    ScriptVocabulary built;
    // Every key answers, so that a reader that reads a key only beside another (Name n beside
    // Make n) reads it too, and every shortcut box is ticked so that none is left out.
    const ScriptReader probe = [&built](std::string_view section, std::string_view key) {
      Record(built.sections_, section, key);
      return std::string("1");
    };
    // Read first, because the uninstall entry's reader takes the title from it.
    const StartValues start = ReadStartValues(probe);
    (void)ReadUninstallEntryName(probe, start.unsetupTitle);
    (void)ReadPublisherValues(probe);
    (void)ReadInstallPlan(probe, "A:\\", {true, true, true, true});
    (void)ReadExecuteFile(probe);
    for (VocabularySection& section : built.sections_) {
      FindNumberedWords(section);
      // Filled only after the last reader has run, in the order of `keys`: FindKey relies on both
      // lists having the same index.
      for (const std::string& key : section.keys) section.matchKeys.push_back(NameMatchKey(key));
    }
    return built;
  }();
  return vocabulary;
}

const VocabularySection* ScriptVocabulary::FindSection(std::string_view name) const {
  const std::string wanted = NameMatchKey(name);
  for (const VocabularySection& section : sections_) {
    if (NameMatchKey(section.name) == wanted) return &section;
  }
  return nullptr;
}

std::optional<std::string> ScriptVocabulary::FindKey(const VocabularySection& section,
                                                     std::string_view key) const {
  const std::string wanted = NameMatchKey(key);
  for (std::size_t i = 0; i < section.keys.size(); ++i) {
    if (section.matchKeys[i] == wanted) return section.keys[i];
  }
  return std::nullopt;
}

const NumberedWord* ScriptVocabulary::FindNumberedWord(const VocabularySection& section,
                                                       std::string_view word) const {
  const std::string wanted = NameMatchKey(word);
  for (const NumberedWord& numbered : section.numbered) {
    if (NameMatchKey(numbered.word) == wanted) return &numbered;
  }
  return nullptr;
}

// The edit distance without regard to ASCII case, with a swap of two neighbours counted as one
// edit. d[i][j] is the cost of turning the first i characters of `a` into the first j of `b`.
int NameDistance(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  };
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // The distance is at least the difference in length, so beyond 2 no near miss is possible, and
  // 1000 lies above every limit.
  if ((n > m ? n - m : m - n) > 2) return 1000;
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const int cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1])) {
        // For "Flie" and "File" the swapped pair ends at i = j = 3 and costs d[1][1] + 1 = 1; as
        // two replacements it would cost 2.
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

bool IsNearMiss(int distance, std::string_view name) {
  // Names under five characters allow one edit only, since two would change half of a four-letter
  // name.
  return distance <= (name.size() >= 5 ? 2 : 1);
}

}  // namespace setup::package
