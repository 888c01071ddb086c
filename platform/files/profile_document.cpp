#include "platform/files/profile_document.h"

#include <optional>
#include <utility>

#include "platform/core/text.h"

namespace platform::profile {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1A';
}

// First byte of a double-byte Shift-JIS character.
bool IsLeadByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
}

bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view TrimLeft(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size() && IsBlank(s[begin])) ++begin;
  return s.substr(begin);
}

// Blanks are single bytes below 0x40, so they are never the second byte of a character.
std::string_view TrimRight(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && IsBlank(s[end - 1])) --end;
  return s.substr(0, end);
}

std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

// Letters A to Z match either case; everything else, double-byte characters included, only
// exactly. In Shift-JIS the second byte of a character may look like a letter: it is compared
// with its first byte as one unit.
bool SameName(std::string_view a, std::string_view b, bool shiftJis) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (shiftJis && IsLeadByte(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

// A name as the index holds it: two names are the same for SameName exactly when their keys are
// equal. Letters A to Z become lower case; a double-byte character stays as it is, also when its
// second byte looks like a letter.
std::string NameKey(std::string_view name, bool shiftJis) {
  std::string key(name);
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (shiftJis && IsLeadByte(key[i]) && i + 1 < key.size()) {
      ++i;
    } else {
      key[i] = AsciiLower(key[i]);
    }
  }
  return key;
}

// Position of the last `c` in `s`, stepping over double-byte characters in Shift-JIS.
std::size_t FindLastByte(std::string_view s, char c, bool shiftJis) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == c) found = i;
    if (shiftJis && IsLeadByte(s[i])) ++i;
  }
  return found;
}

// The longest start of `s` of at most `limit` bytes that ends on a character boundary.
std::string_view CutShiftJis(std::string_view s, std::size_t limit) {
  std::size_t end = 0;
  while (end < s.size()) {
    const std::size_t width = (IsLeadByte(s[end]) && end + 1 < s.size()) ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return s.substr(0, end);
}

std::string SjisToUtf8(std::string_view sjis) {
  return IsAscii(sjis) ? std::string(sjis) : text::SjisToUtf8(sjis);
}

std::string Utf8ToSjis(std::string_view utf8) {
  return IsAscii(utf8) ? std::string(utf8) : text::Utf8ToSjis(utf8);
}

// What a value or default becomes in the caller's buffer of `size` bytes.
std::string ShapeValue(std::string_view shiftJis, std::size_t size) {
  const std::size_t limit = size > 0 ? size - 1 : 0;
  return SjisToUtf8(CutShiftJis(StripQuotes(shiftJis), limit));
}

// A value found in the file's text (Shift-JIS, or UTF-8 for a file with a byte-order mark).
std::string ShapeFoundValue(std::string_view value, bool shiftJis, std::size_t size) {
  return shiftJis ? ShapeValue(value, size) : ShapeValue(Utf8ToSjis(value), size);
}

// The default loses its trailing spaces only, and never its first character: other blanks and
// leading spaces stay, and a default of spaces only reads as one space.
std::string ShapeFallback(std::string_view fallback, std::size_t size) {
  const std::string fallbackText = Utf8ToSjis(fallback);
  std::string_view shaped(fallbackText);
  while (shaped.size() > 1 && shaped.back() == ' ') shaped.remove_suffix(1);
  return ShapeValue(shaped, size);
}

enum class LineKind { kBlank, kSection, kKey, kIgnored };

struct Line {
  std::size_t start = 0;  // first byte of the line
  std::size_t end = 0;    // where its line end (CR LF, CR or LF) begins
  std::size_t next = 0;   // first byte of the following line
  LineKind kind = LineKind::kBlank;
  std::string_view name;   // of the section or key, without blanks around it
  std::string_view value;  // without blanks around it; only when hasValue
  bool hasValue = false;
};

class LineReader {
 public:
  LineReader(std::string_view text, bool shiftJis) : text_(text), shiftJis_(shiftJis) {}

  bool Next(Line& line) {
    const std::size_t size = text_.size();
    if (pos_ >= size) return false;
    const char* data = text_.data();
    std::size_t end = pos_;
    while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
    std::size_t next = end;
    if (next < size)
      next += (data[next] == '\r' && next + 1 < size && data[next + 1] == '\n') ? 2 : 1;
    line.start = pos_;
    line.end = end;
    line.next = next;
    pos_ = next;
    Classify(Trim(text_.substr(line.start, end - line.start)), line);
    return true;
  }

 private:
  void Classify(std::string_view content, Line& line) const {
    line.hasValue = false;
    line.value = {};
    if (content.empty()) {
      line.kind = LineKind::kBlank;
    } else if (content.front() == '[') {
      const std::size_t close = FindLastByte(content.substr(1), ']', shiftJis_);
      line.kind = close == std::string_view::npos ? LineKind::kIgnored : LineKind::kSection;
      line.name = line.kind == LineKind::kSection ? Trim(content.substr(1, close)) : content;
    } else {
      line.kind = LineKind::kKey;
      const std::size_t equals = content.find('=');
      if (equals == std::string_view::npos) {
        line.name = content;
      } else {
        line.name = TrimRight(content.substr(0, equals));
        line.value = TrimLeft(content.substr(equals + 1));
        line.hasValue = true;
      }
    }
  }

  std::string_view text_;
  bool shiftJis_;
  std::size_t pos_ = 0;
};

// Where a key is, or where it would go.
struct Place {
  bool sectionFound = false;
  bool keyFound = false;
  Line keyLine;
  std::size_t insertAt = 0;         // behind the last line of the section that is not blank
  bool insertNeedsLineEnd = false;  // that line ends the file without a line end
};

// Only the first section of the name is searched; lines in front of the first section header
// form the section with the empty name.
Place Locate(std::string_view text, bool shiftJis, std::string_view section, std::string_view key) {
  Place place;
  bool inSection = section.empty();
  place.sectionFound = inSection;
  LineReader reader(text, shiftJis);
  Line line;
  while (reader.Next(line)) {
    if (line.kind == LineKind::kSection) {
      if (inSection) break;
      if (place.sectionFound || !SameName(line.name, section, shiftJis)) continue;
      inSection = place.sectionFound = true;
    } else if (!inSection || line.kind == LineKind::kBlank) {
      continue;
    } else if (line.kind == LineKind::kKey && SameName(line.name, key, shiftJis)) {
      place.keyFound = true;
      place.keyLine = line;
      return place;
    }
    place.insertAt = line.next;
    place.insertNeedsLineEnd = line.next == line.end;
  }
  return place;
}

std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + value.size() + 3);
  line.append(key).append(1, '=').append(value);
  return line;
}

void AppendUtf16(std::string& out, std::u16string_view text, bool bigEndian) {
  for (char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF);
    const char high = static_cast<char>(c >> 8);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  }
}

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
  std::u16string wide(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    wide[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return text::Utf16ToUtf8(wide);
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

Document::Document(std::string bytes) {
  const std::string_view view(bytes);
  if (view.starts_with(kUtf8Mark)) {
    encoding_ = Encoding::kUtf8;
    text_ = view.substr(kUtf8Mark.size());
  } else if (view.starts_with(kUtf16LeMark) || view.starts_with(kUtf16BeMark)) {
    const bool bigEndian = view.starts_with(kUtf16BeMark);
    encoding_ = bigEndian ? Encoding::kUtf16Be : Encoding::kUtf16Le;
    text_ = Utf16BytesToUtf8(view.substr(2), bigEndian);
  } else {
    text_ = std::move(bytes);
  }
}

std::string Document::ToFileText(std::string_view utf8) const {
  return IsShiftJis() ? Utf8ToSjis(utf8) : std::string(utf8);
}

std::optional<std::string> Document::ToHeldFileText(std::string_view utf8) const {
  if (!IsShiftJis() || IsAscii(utf8)) return std::string(utf8);
  text::SjisText sjis = text::ToSjis(utf8);
  if (!sjis.Complete()) return std::nullopt;
  return std::move(sjis.bytes);
}

bool Document::CanHold(std::string_view utf8) const { return ToHeldFileText(utf8).has_value(); }

std::string Document::Value(std::string_view section, std::string_view key,
                            std::string_view fallback, std::size_t size) const {
  // A name the file cannot hold names nothing in it (its '?' must not find a "?" key).
  const std::optional<std::string> sectionText = ToHeldFileText(section);
  const std::optional<std::string> keyText = ToHeldFileText(key);
  if (sectionText && keyText) {
    const bool shiftJis = IsShiftJis();
    const Place place = Locate(text_, shiftJis, Trim(*sectionText), Trim(*keyText));
    if (place.keyFound && place.keyLine.hasValue) {
      return ShapeFoundValue(place.keyLine.value, shiftJis, size);
    }
  }
  return ShapeFallback(fallback, size);
}

bool Document::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const bool shiftJis = IsShiftJis();
  const std::string sectionText = ToFileText(section);
  const std::string keyText = ToFileText(key);
  const std::string valueText = ToFileText(value);
  const std::string_view newValue = Trim(valueText);
  const Place place = Locate(text_, shiftJis, Trim(sectionText), Trim(keyText));
  if (place.keyFound) {
    const Line& line = place.keyLine;
    if (line.hasValue && line.value == newValue) return false;
    text_.replace(line.start, line.end - line.start, KeyLine(line.name, newValue));
    return true;
  }
  // New names keep their trailing blanks, as the platform writes them.
  std::string addition;
  if (place.sectionFound) {
    if (place.insertNeedsLineEnd) addition.append(kLineEnd);
    addition.append(KeyLine(TrimLeft(keyText), newValue)).append(kLineEnd);
    text_.insert(place.insertAt, addition);
    return true;
  }
  if (!text_.empty() && text_.back() != '\r' && text_.back() != '\n') addition.append(kLineEnd);
  addition.append(1, '[').append(TrimLeft(sectionText)).append("]").append(kLineEnd);
  addition.append(KeyLine(TrimLeft(keyText), newValue)).append(kLineEnd);
  text_.append(addition);
  return true;
}

bool Document::RemoveSection(std::string_view section) {
  const std::optional<std::string> sectionText = ToHeldFileText(section);
  if (!sectionText) return false;
  const bool shiftJis = IsShiftJis();
  const std::string_view name = Trim(*sectionText);
  // The lines in front of the first section header form the section with the empty name.
  bool found = name.empty();
  std::size_t from = 0;
  std::size_t to = text_.size();
  LineReader reader(text_, shiftJis);
  Line line;
  while (reader.Next(line)) {
    if (line.kind != LineKind::kSection) continue;
    if (found) {
      to = line.start;
      break;
    }
    if (SameName(line.name, name, shiftJis)) {
      found = true;
      from = line.start;
    }
  }
  if (!found || from == to) return false;
  text_.erase(from, to - from);
  return true;
}

std::string Document::Bytes() const {
  switch (encoding_) {
    case Encoding::kUtf8:
      return std::string(kUtf8Mark).append(text_);
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: {
      const bool bigEndian = encoding_ == Encoding::kUtf16Be;
      std::string out(bigEndian ? kUtf16BeMark : kUtf16LeMark);
      AppendUtf16(out, text::Utf8ToUtf16(text_), bigEndian);
      return out;
    }
    case Encoding::kShiftJis:
      break;
  }
  return text_;
}

IndexedDocument::IndexedDocument(std::string bytes) : document_(std::move(bytes)) {
  const bool shiftJis = document_.IsShiftJis();
  const std::string_view text = document_.text_;
  // The lines in front of the first section header form the section with the empty name; a
  // later header with an empty name, like any later section of a name, is never read.
  Keys* keys = &sections_[std::string()];
  LineReader reader(text, shiftJis);
  Line line;
  while (reader.Next(line)) {
    if (line.kind == LineKind::kSection) {
      const auto [section, added] = sections_.try_emplace(NameKey(line.name, shiftJis));
      keys = added ? &section->second : nullptr;
    } else if (keys != nullptr && line.kind == LineKind::kKey) {
      KeyLine found;
      found.hasValue = line.hasValue;
      if (line.hasValue) {
        found.valueAt = static_cast<std::size_t>(line.value.data() - text.data());
        found.valueLength = line.value.size();
      }
      keys->try_emplace(NameKey(line.name, shiftJis), found);
    }
  }
}

std::string IndexedDocument::Value(std::string_view section, std::string_view key,
                                   std::string_view fallback, std::size_t size) const {
  // A name the file cannot hold names nothing in it, as in Document::Value.
  const std::optional<std::string> sectionText = document_.ToHeldFileText(section);
  const std::optional<std::string> keyText = document_.ToHeldFileText(key);
  if (sectionText && keyText) {
    const bool shiftJis = document_.IsShiftJis();
    const auto keys = sections_.find(NameKey(Trim(*sectionText), shiftJis));
    if (keys != sections_.end()) {
      const auto found = keys->second.find(NameKey(Trim(*keyText), shiftJis));
      if (found != keys->second.end() && found->second.hasValue) {
        const std::string_view value =
            std::string_view(document_.text_)
                .substr(found->second.valueAt, found->second.valueLength);
        return ShapeFoundValue(value, shiftJis, size);
      }
    }
  }
  return ShapeFallback(fallback, size);
}

std::vector<ProfileLine> SplitLines(std::string_view shiftJis) {
  std::vector<ProfileLine> lines;
  LineReader reader(shiftJis, true);
  Line line;
  while (reader.Next(line)) {
    ProfileLine out;
    switch (line.kind) {
      case LineKind::kBlank:
        out.kind = ProfileLine::Kind::kBlank;
        break;
      case LineKind::kSection:
        out.kind = ProfileLine::Kind::kSection;
        break;
      case LineKind::kKey:
        out.kind = ProfileLine::Kind::kKey;
        break;
      case LineKind::kIgnored:
        out.kind = ProfileLine::Kind::kIgnored;
        break;
    }
    out.number = static_cast<int>(lines.size()) + 1;
    out.text = shiftJis.substr(line.start, line.end - line.start);
    if (line.kind != LineKind::kBlank) out.name = line.name;  // a blank line keeps no name
    out.value = line.value;
    out.hasValue = line.hasValue;
    lines.push_back(out);
  }
  return lines;
}

std::string NameMatchKey(std::string_view shiftJisName) {
  return NameKey(Trim(shiftJisName), true);
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace platform::profile
