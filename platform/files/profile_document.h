#pragma once
// A settings file of the private-profile kind ("[section]" lines and "key=value" lines) held in
// memory, read and edited the way the platform's own private-profile functions do it, but on the
// file's bytes: a Shift-JIS file reads the same on a system of any code page.
//
// Files are Shift-JIS (code page 932) unless they begin with a UTF-8 or UTF-16 byte-order mark;
// such files are read in their own encoding and written back in it. Names and values passed in
// and returned are UTF-8.
//
// Reading, as the platform does it:
// - Section and key names match without regard to the case of the letters A to Z (other letters,
//   the full-width ones included, match only exactly); blanks around names are ignored, in the
//   file and in the arguments. Blanks are space, tab, CR, LF, VT, FF and Ctrl-Z.
// - Only the first section of a name is searched; within it the first line of the key counts,
//   also when it has no "=" (the key then reads as absent). A section name ends at the last "]"
//   of its line; a line starting with "[" without "]" is ignored; comment lines are ordinary
//   lines, and lines in front of the first section form the section with the empty name.
// - Values lose their surrounding blanks, then one pair of equal quotes (" or ') around them.
// - The value, or the default, is cut to size - 1 bytes of Shift-JIS, never inside a character.
//   The default loses trailing spaces (all but its first character) and then its surrounding
//   quotes as a value does.
//
// Writing keeps every other line of the file byte for byte: a value is replaced in its line, a
// new key goes behind the last line of its section, a new section at the end of the file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::profile {

// The value buffer that the setup program hands the platform: 255 bytes, so 254 characters.
inline constexpr std::size_t kValueBufferSize = 255;

class Document {
 public:
  Document() = default;
  // `bytes`: the whole file as it lies on disk.
  explicit Document(std::string bytes);

  // The value of `key` in `section`, or `fallback` when the key is absent.
  std::string Value(std::string_view section, std::string_view key, std::string_view fallback,
                    std::size_t size = kValueBufferSize) const;

  // Whether the file's encoding holds the text unaltered: a Shift-JIS file cannot hold every
  // character. Names that it cannot hold are absent; SetValue's callers refuse such texts.
  bool CanHold(std::string_view utf8) const;

  // Sets the value, making the key and the section when missing. False when the key already
  // held exactly this value: the file then need not be written. The texts must be ones the file
  // can hold (CanHold); others would be written with '?' in place of what it cannot hold.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);

  // Removes the first section of that name with all its lines, up to the next section header.
  // False when there was none.
  bool RemoveSection(std::string_view section);

  // The file's bytes, in its own encoding.
  std::string Bytes() const;

 private:
  friend class IndexedDocument;
  enum class Encoding { kShiftJis, kUtf8, kUtf16Le, kUtf16Be };

  bool IsShiftJis() const { return encoding_ == Encoding::kShiftJis; }
  std::string ToFileText(std::string_view utf8) const;
  // The text in the file's encoding; nothing when the file cannot hold it unaltered.
  std::optional<std::string> ToHeldFileText(std::string_view utf8) const;

  Encoding encoding_ = Encoding::kShiftJis;
  std::string text_;  // Shift-JIS; UTF-8 for a file with a byte-order mark
};

// A document that is only read, for a file that does not change while it is in use: its
// sections and keys are found once, when it is made, so that a value costs the same however long
// the file is. Every value is the one that Document::Value gives.
class IndexedDocument {
 public:
  IndexedDocument() = default;
  // `bytes`: the whole file as it lies on disk.
  explicit IndexedDocument(std::string bytes);

  std::string Value(std::string_view section, std::string_view key, std::string_view fallback,
                    std::size_t size = kValueBufferSize) const;

 private:
  struct KeyLine {
    bool hasValue = false;  // a line without "=" names the key but reads as absent
    std::size_t valueAt = 0;
    std::size_t valueLength = 0;
  };
  using Keys = std::unordered_map<std::string, KeyLine>;

  Document document_;
  // By name as the reader matches it (see NameKey in the source), only the first section of a
  // name and within it the first line of a key.
  std::unordered_map<std::string, Keys> sections_;
};

// A line of a Shift-JIS settings file as the reader takes it apart, for tools that point at the
// lines of a file (the setup script's checker): the same split and the same names as Value uses.
struct ProfileLine {
  enum class Kind {
    kBlank,    // nothing but blanks
    kSection,  // "[name]": the name ends at the line's last "]"
    kKey,      // any other line, with or without "="; comment lines too
    kIgnored,  // starts with "[" and has no "]"
  };
  Kind kind = Kind::kBlank;
  int number = 0;          // from 1; CR LF, CR and LF each end a line
  std::string_view text;   // the whole line without its line end
  std::string_view name;   // of the section or key, without the blanks around it
  std::string_view value;  // after "=", without the blanks around it (quotes kept)
  bool hasValue = false;   // the line has "=": a key line without one reads as absent
};

// A value as the reader gives it: one pair of equal quotes around the whole value goes.
std::string_view StripQuotes(std::string_view value);

// Every line of `shiftJis` (views into it).
std::vector<ProfileLine> SplitLines(std::string_view shiftJis);

// A section or key name (Shift-JIS) as the reader compares names: two names are the same for the
// reader exactly when their match keys are equal.
std::string NameMatchKey(std::string_view shiftJisName);

}  // namespace platform::profile
