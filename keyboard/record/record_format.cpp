#include "keyboard/record/record_format.h"

#include <cstring>

#include "platform/core/text.h"

namespace melodan::record {

const char* const kNoteNames[12] = {"ド    ", "ド＃  ", "レ    ", "レ＃  ", "ミ    ", "ファ  ",
                                    "ファ＃", "ソ    ", "ソ＃  ", "ラ    ", "ラ＃  ", "シ    "};

namespace {

// Bytes 9–13 of a note line: every note reads back, below 10 too (a four-digit field followed
// by the comment's space would not be a number and would stop playback).
std::string FiveDigits(int note) {
  const std::string digits = std::to_string(note);
  return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

}  // namespace

std::string NoteOnLine(int note) {
  return kNoteOn + FiveDigits(note) + " . " + kNoteNames[((note % 12) + 12) % 12] +
         "   オクタ=" + std::to_string(note / 12 - 2);
}

std::string NoteOffLine(int note) { return kNoteOff + FiveDigits(note); }

std::string SettingLine(const char* key, int value) { return key + std::to_string(value); }

namespace {

// The first n bytes of a line in Shift-JIS. Keys and numbers are ASCII: a line whose first n
// bytes are ASCII is the same in both encodings and needs no conversion.
std::string SjisHead(const std::string& line, std::size_t n) {
  for (std::size_t i = 0; i < line.size() && i < n; ++i) {
    if (static_cast<unsigned char>(line[i]) >= 0x80) {
      return platform::text::Utf8ToSjis(line).substr(0, n);
    }
  }
  return line.substr(0, n);
}

}  // namespace

std::string KeyOf(const std::string& line) { return SjisHead(line, 8); }

bool HasKey(const std::string& line, const char* key) { return KeyOf(line) == key; }

bool ToInteger(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');
    if (n > 0x7FFFFFFFLL) return false;
  }
  value = static_cast<int>(negative ? -n : n);
  return true;
}

ParsedLine Parse(const std::string& line) {
  const std::string head = SjisHead(line, 13);
  ParsedLine parsed;
  parsed.key = head.substr(0, 8);
  const std::string number = head.size() > 8 ? head.substr(8) : std::string();
  parsed.ok = ToInteger(number, parsed.value);
  // The text is only needed for the error message.
  if (!parsed.ok) parsed.numberText = platform::text::SjisToUtf8(number);
  return parsed;
}

bool IsRecordFirstLine(const std::string& line) {
  return line.compare(0, std::strlen(kMagic), kMagic) == 0;
}

std::vector<std::string> LinesFromFile(std::string_view bytes) {
  // Line ends are ASCII and never the second byte of a Shift-JIS character, so the whole text
  // is converted at once and split afterwards.
  const std::string text = platform::text::SjisToUtf8(bytes);
  std::vector<std::string> lines;
  std::size_t start = 0;
  auto take = [&](std::size_t end) {
    std::string line = text.substr(start, end - start);
    // A NUL byte cannot stand in a line of the text control: it shows as U+FFFD.
    for (std::size_t p = line.find('\0'); p != std::string::npos; p = line.find('\0', p)) {
      line.replace(p, 1, "\xEF\xBF\xBD");
    }
    lines.push_back(std::move(line));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    take(i);
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) take(text.size());
  return lines;
}

std::size_t CountFileLines(std::string_view bytes) {
  std::size_t lines = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    ++lines;
    i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  return start < bytes.size() ? lines + 1 : lines;
}

std::string FileFromLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return platform::text::Utf8ToSjis(text);
}

}  // namespace melodan::record
