/*
 * Splits a script into lines and reports what is wrong with their bytes and names. ReadLayout
 * settles the encoding first, because a byte-order mark or UTF-16 ends the work there. Otherwise
 * LayoutPass walks the lines once from top to bottom, carrying the current section from each
 * header to the keys below it and looking names up in ScriptVocabulary. The first line of each
 * known key goes into keyLines, where LineOf finds it again through the same KeyOf. The lines are
 * views, so the script's bytes must outlive the layout.
 */
#include "setup/package/script_layout.h"

#include <optional>

#include "platform/core/text.h"
#include "setup/package/script_vocabulary.h"

namespace setup::package {

namespace {

using platform::profile::NameMatchKey;
using platform::profile::ProfileLine;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The zero byte keeps the two names apart: without it "ab" with "c" and "a" with "bc" would give
// the same map key. Both names are folded by NameMatchKey, so storing and looking up agree
// whatever the case.
std::string KeyOf(std::string_view section, std::string_view key) {
  std::string joined = NameMatchKey(section);
  joined.append(1, '\0').append(NameMatchKey(key));
  return joined;
}

std::string Quoted(std::string_view shiftJis) {
  std::string text = "'";
  text.append(platform::text::SjisToUtf8(shiftJis)).append("'");
  return text;
}

std::string Hex(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  text += kDigits[byte >> 4];
  text += kDigits[byte & 0xF];
  return text;
}

// The length of a UTF-8 sequence that starts at `at` and is complete and valid; 0 otherwise.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  std::size_t length = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms, and leads above 0xF4
  // because they lie beyond Unicode.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  // A sequence cut off by the end of the text counts as invalid, and the loop below never reads
  // past the end. For E3 81 82 the lead gives 3, and both later bytes have the top bits 10, so the
  // result is 3.
  if (length == 0 || at + length > s.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Text whose bytes above 0x7F all lie in valid UTF-8 sequences, some of them three bytes long as
// every Japanese character is in UTF-8: a file saved as UTF-8. Shift-JIS Japanese is next to
// never valid UTF-8 (its second bytes would have to follow the first as UTF-8's continuation
// bytes do, character after character); two half-width katakana may be, but never three bytes.
bool IsUtf8Text(std::string_view bytes) {
  bool multiByte = false;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceAt(bytes, i);
    if (length == 0) return false;
    multiByte = multiByte || length >= 3;
    i += length;
  }
  // Plain ASCII and text with nothing longer than two-byte sequences give false here, so
  // EncodingOf leaves them as Shift-JIS.
  return multiByte;
}

bool LooksLikeUtf16(std::string_view bytes) {
  std::size_t zeros = 0;
  for (const char c : bytes) zeros += c == '\0' ? 1 : 0;
  // One zero byte in four is enough: 8 bytes with 2 zeros pass, as 2 * 4 >= 8. Latin text in
  // UTF-16 has a zero in every second byte, while Japanese characters there have few, so a script
  // that mixes both still reaches a quarter. Files under four bytes are too short to tell.
  return bytes.size() >= 4 && zeros * 4 >= bytes.size();
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
// Lead bytes of code page 932 under which no character is defined.
bool IsUnusedLead(unsigned char c) {
  return c == 0x85 || c == 0x86 || c == 0xEB || c == 0xEC || c == 0xEF;
}

// The first place in a line that code page 932 cannot read: a byte that starts no character, a
// first byte without a valid second one, or a pair that is no character of the code page.
struct BadCharacter {
  std::size_t column = 0;  // from 1, in bytes
  std::string what;
};

// Only the first bad place is returned, since after it the pairing of the remaining bytes is
// uncertain.
std::optional<BadCharacter> FirstBadCharacter(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // ASCII and the half-width katakana (0xA1 to 0xDF) are single bytes. What is left and is no
    // lead byte is 0x80, 0xA0 or 0xFD to 0xFF.
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
    if (!IsLeadByte(c)) return BadCharacter{i + 1, "byte " + Hex(c) + " starts no character"};
    // A lead byte at the very end of the line has no partner; the length is tested first so that
    // the next byte is read only if it exists.
    if (i + 1 >= line.size() || !IsTrailByte(static_cast<unsigned char>(line[i + 1]))) {
      return BadCharacter{i + 1, "byte " + Hex(c) + " has no valid second byte"};
    }
    const std::string_view pair = line.substr(i, 2);
    // The converter's own answer: a pair that it cannot turn into a character.
    if (IsUnusedLead(c) || platform::text::SjisToUtf8(pair) == "\xEF\xBF\xBD") {
      return BadCharacter{i + 1, "bytes " + Hex(c) + " " +
                                     Hex(static_cast<unsigned char>(line[i + 1])) +
                                     " are no character of code page 932"};
    }
    // Steps over the second byte, which may look like a lead byte itself: in 83 81 the 81 would
    // otherwise be taken for the start of another pair.
    ++i;
  }
  return std::nullopt;
}

// One walk over the lines, with the state of the last header kept in section_ and readable_. Under
// a repeated header readable_ is false; under an unknown one it is true but section_ is null. Key
// skips the lines below either, so a bad header gives one finding and not one for each of its
// keys.
class LayoutPass {
 public:
  LayoutPass(ScriptLayout& layout, std::vector<Finding>& findings)
      : layout_(layout), findings_(findings), vocabulary_(ScriptVocabulary::Get()) {}

  void Run() {
    for (const ProfileLine& line : layout_.lines) {
      if (line.kind == ProfileLine::Kind::kSection) {
        Section(line);
      } else if (line.kind == ProfileLine::Kind::kIgnored) {
        Ignored(line);
      } else if (line.kind == ProfileLine::Kind::kKey) {
        Key(line);
      }
      // Pushed for every line, whatever its kind, so that the index stays the line number less
      // one. Section has already run for a header, which therefore lies in its own section.
      layout_.sectionOfLine.push_back(sectionShown_);
    }
  }

 private:
  void Add(Severity severity, int line, std::string text) {
    findings_.push_back({severity, line, std::move(text)});
  }
  // About the name of the line's section or key: it points there.
  void AddAtName(const ProfileLine& line, Severity severity, std::string text) {
    findings_.push_back({severity, line.number, std::move(text), ColumnOf(line, line.name)});
  }

  void Section(const ProfileLine& line) {
    const std::string name = platform::text::SjisToUtf8(line.name);
    // Set before the checks below, so that the report shows lines under a repeated or unknown
    // header by that header's name.
    sectionShown_ = name;
    const std::string key = NameMatchKey(line.name);
    const auto [earlier, first] = seenSections_.try_emplace(key, line.number);
    section_ = first ? vocabulary_.FindSection(line.name) : nullptr;
    readable_ = first;
    if (!first) {
      AddAtName(line, Severity::kError,
                "section [" + name + "] again: the reader takes only the first, at line " +
                    std::to_string(earlier->second) + "; nothing below this header is read");
      return;
    }
    if (section_ != nullptr) {
      // The lookup has already matched regardless of case, so a difference here is one of spelling
      // only.
      if (name != section_->name) {
        AddAtName(line, Severity::kNote,
                  "[" + name + "] is read as [" + section_->name +
                      "] (the reader matches section names regardless of case)");
      }
      return;
    }
    const std::string near = NearestSection(line.name);
    if (!near.empty()) {
      AddAtName(
          line, Severity::kError,
          "unknown section [" + name + "]; did you mean [" + near + "]? SETUP reads nothing here");
    } else {
      AddAtName(line, Severity::kWarning, "unknown section [" + name + "]: SETUP never reads it");
    }
  }

  void Ignored(const ProfileLine& line) {
    std::string text = "no closing ']': the reader ignores this line";
    // section_ and readable_ are left as they were, so the keys that follow are judged against the
    // header before this line.
    if (readable_ && section_ != nullptr) {
      text += ", and the keys below it stay in [" + section_->name + "]";
    }
    Add(Severity::kWarning, line.number, text);
  }

  static bool IsComment(std::string_view name) {
    return name.starts_with(';') || name.starts_with('#');
  }

  void Key(const ProfileLine& line) {
    // Comment lines arrive as keys whose name starts with ';' or '#'. They are dropped before they
    // could be reported as unknown.
    if (IsComment(line.name)) return;
    const std::string name = platform::text::SjisToUtf8(line.name);
    // Unknown headers are entered in seenSections_ too, so this holds only above the first header
    // of the script.
    if (seenSections_.empty()) {
      AddAtName(line, Severity::kWarning,
                "'" + name + "' lies before the first section header: SETUP never reads it");
      return;
    }
    if (!readable_ || section_ == nullptr) return;  // the section's own finding says why
    const std::optional<std::string> known = vocabulary_.FindKey(*section_, line.name);
    if (!known) {
      UnknownKey(line, name);
      return;
    }
    const auto [earlier, first] =
        layout_.keyLines.try_emplace(KeyOf(section_->name, *known), line.number);
    if (!first) {
      AddAtName(line, Severity::kError,
                *known + " again: the reader takes the first, at line " +
                    std::to_string(earlier->second) + ", and never this one");
      return;
    }
    if (!line.hasValue) {
      AddAtName(line, Severity::kWarning, "no '=' after " + name + ": the key reads as missing");
      return;
    }
    if (name != *known) {
      AddAtName(
          line, Severity::kNote,
          name + " is read as " + *known + " (the reader matches key names regardless of case)");
    }
    // Comparing lengths is enough, because stripping can only shorten the value: a quoted a.txt
    // has 7 bytes, and 5 are read. The column is that of the value with its opening quote.
    if (const std::string_view read = platform::profile::StripQuotes(line.value);
        read.size() != line.value.size()) {
      findings_.push_back(
          {Severity::kWarning, line.number,
           "the reader drops the quotes around the value: " + *known + " reads as " + Quoted(read),
           ColumnOf(line, line.value)});
    }
  }

  // Tries the explanations from the most specific to the least: a numbered word with an unusable
  // number, a near miss in this section, a key of another section, and last a plain unknown key.
  // The first that fits gives the only finding.
  void UnknownKey(const ProfileLine& line, const std::string& name) {
    const std::string where = " in [" + section_->name + "]";
    // A numbered key of this section with a number the program never asks for.
    std::size_t digits = line.name.size();
    while (digits > 0 && line.name[digits - 1] >= '0' && line.name[digits - 1] <= '9') --digits;
    // "File012" splits into "File" and "012". The number stays text because its leading zero
    // decides the message.
    const std::string_view word = line.name.substr(0, digits);
    const std::string_view number = line.name.substr(digits);
    if (const NumberedWord* numbered = vocabulary_.FindNumberedWord(*section_, word)) {
      const std::string range = numbered->word + std::to_string(numbered->first) + " to " +
                                numbered->word + std::to_string(numbered->last);
      std::string text;
      if (number.empty()) {
        text = name + " needs a number: [" + section_->name + "] reads " + range;
      } else if (number.size() > 1 && number.front() == '0') {
        // A lone "0" is no leading zero, so "File0" gets the range message below.
        text = name + " is never read: numbered keys have no leading zeros (" + range + ")";
      } else {
        text = name + " is never read: [" + section_->name + "] reads only " + range;
      }
      AddAtName(line, Severity::kError, text);
      return;
    }
    // A slip of a key of this section ("Flie1"), or else a key of another section.
    const std::string near = NearestKey(word, number);
    if (!near.empty()) {
      AddAtName(line, Severity::kError,
                "unknown key " + name + where + "; did you mean " + near + "? it is never read");
      return;
    }
    for (const VocabularySection& other : vocabulary_.Sections()) {
      // section_ points into the vocabulary's own list, so the addresses can be compared.
      if (&other == section_) continue;
      if (vocabulary_.FindKey(other, line.name)) {
        AddAtName(line, Severity::kError,
                  name + " is not read" + where + ": it belongs in [" + other.name + "]");
        return;
      }
    }
    AddAtName(line, Severity::kWarning, "unknown key " + name + where + ": it is never read");
  }

  std::string NearestSection(std::string_view name) const {
    std::string best;
    int bestDistance = 1000;
    for (const VocabularySection& section : vocabulary_.Sections()) {
      const int distance = NameDistance(name, section.name);
      // The strict comparison keeps the earlier section on a tie, and IsNearMiss sets the limit by
      // the known name's length, not by that of the misspelt one.
      if (distance < bestDistance && IsNearMiss(distance, section.name)) {
        best = section.name;
        bestDistance = distance;
      }
    }
    return best;
  }

  // Numbered keys are compared by their word ("Flie1" is near "File1"), others whole.
  std::string NearestKey(std::string_view word, std::string_view number) const {
    // bestDistance carries over from the numbered words to the whole keys, so a whole key replaces
    // a numbered suggestion only when it is strictly closer. For "Flie12" the word is one swap
    // away from "File", which gives "File12"; the whole key "File12" is also at distance 1 and
    // changes nothing.
    std::string best;
    int bestDistance = 1000;
    for (const NumberedWord& numbered : section_->numbered) {
      if (number.empty()) break;
      const int distance = NameDistance(word, numbered.word);
      if (distance < bestDistance && IsNearMiss(distance, numbered.word)) {
        best = numbered.word + std::string(number);
        bestDistance = distance;
      }
    }
    std::string whole(word);
    whole += number;
    for (const std::string& key : section_->keys) {
      const int distance = NameDistance(whole, key);
      if (distance < bestDistance && IsNearMiss(distance, key)) {
        best = key;
        bestDistance = distance;
      }
    }
    return best;
  }

  ScriptLayout& layout_;
  std::vector<Finding>& findings_;
  const ScriptVocabulary& vocabulary_;
  // By folded name, the line of the first header of that name, known to the program or not.
  std::map<std::string, int> seenSections_;
  const VocabularySection* section_ = nullptr;  // the section being read, when SETUP reads it
  bool readable_ = false;                       // the first section of its name
  std::string sectionShown_;
};

}  // namespace

int ColumnOf(const platform::profile::ProfileLine& line, std::string_view part) {
  const char* const begin = line.text.data();
  // Compares addresses, so `part` must be a view into this line's own buffer; an equal text held
  // elsewhere gives 0. A part that starts at offset 2 is at column 3.
  if (part.empty() || part.data() < begin || part.data() >= begin + line.text.size()) return 0;
  return static_cast<int>(part.data() - begin) + 1;
}

int ScriptLayout::LineOf(std::string_view section, std::string_view key) const {
  const auto found = keyLines.find(KeyOf(section, key));
  // 0 for a key the script does not have, which as a finding's line means the whole file.
  return found != keyLines.end() ? found->second : 0;
}

std::string ScriptLayout::TextOf(int line) const {
  if (line < 1 || static_cast<std::size_t>(line) > lines.size()) return {};
  return platform::text::SjisToUtf8(lines[static_cast<std::size_t>(line) - 1].text);
}

ScriptEncoding EncodingOf(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return ScriptEncoding::kUtf8Mark;
  // UTF-16 is tested before UTF-8 because Latin text in UTF-16 without a mark consists of bytes
  // below 0x80, which the last test would call Shift-JIS.
  if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark) || LooksLikeUtf16(bytes)) {
    return ScriptEncoding::kUtf16;
  }
  return IsUtf8Text(bytes) ? ScriptEncoding::kUtf8 : ScriptEncoding::kShiftJis;
}

ScriptLayout ReadLayout(std::string_view bytes, std::vector<Finding>& findings) {
  ScriptLayout layout;
  layout.encoding = EncodingOf(bytes);
  if (layout.encoding == ScriptEncoding::kUtf8Mark) {
    findings.push_back({Severity::kError, 0,
                        "the script is UTF-8 with a byte-order mark, not Shift-JIS: a system "
                        "that reads settings files in its code page sees the mark as part of "
                        "the first line and every Japanese text garbled"});
    // The layout goes back without lines, so LineOf gives 0 and TextOf an empty text for whatever
    // is asked.
    return layout;
  }
  if (layout.encoding == ScriptEncoding::kUtf16) {
    findings.push_back({Severity::kError, 0,
                        "the script is UTF-16, not Shift-JIS: a system that reads settings files "
                        "only in its code page finds none of its keys"});
    return layout;
  }
  layout.lines = platform::profile::SplitLines(bytes);
  if (layout.encoding == ScriptEncoding::kUtf8) {
    int first = 0;
    for (const ProfileLine& line : layout.lines) {
      // Finds the first line that holds a three-byte sequence, to name a place in a finding about
      // the whole file.
      if (IsUtf8Text(line.text)) {
        first = line.number;
        break;
      }
    }
    findings.push_back(
        {Severity::kError, 0,
         "the script is UTF-8, not Shift-JIS: SETUP reads its Japanese text (first on line " +
             std::to_string(first) + ") as other characters; save it as Shift-JIS"});
  } else {
    // Done for Shift-JIS only: in a UTF-8 script the single finding above stands for all its
    // Japanese lines.
    for (const ProfileLine& line : layout.lines) {
      if (const std::optional<BadCharacter> bad = FirstBadCharacter(line.text)) {
        findings.push_back({Severity::kError, line.number,
                            "column " + std::to_string(bad->column) + ": " + bad->what +
                                "; SETUP reads something else here",
                            static_cast<int>(bad->column)});
      }
    }
  }
  // Runs for UTF-8 scripts as well, since ASCII section and key names have the same bytes in both
  // encodings.
  LayoutPass(layout, findings).Run();
  return layout;
}

}  // namespace setup::package
