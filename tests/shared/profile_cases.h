/*
 * Builds two tables: ReadCases pairs a file's bytes and a lookup with the value it must give, and
 * WriteCases pairs a file and a run of writes with the bytes that must be left. Both draw on the
 * sample files defined before them, with Repeat and Join assembling the long ones. Rows hold views
 * and bare pointers into those samples, so what they point to must outlive the table. Printable
 * turns bytes into readable text for when a comparison fails.
 */
#pragma once
// Settings files and what reading and writing them gives: shared by the native tests of our
// reader and writer and by the Windows test that runs the same table through the platform's own
// functions. Files are bytes (Shift-JIS unless they carry a byte-order mark); names, defaults
// and expected values are UTF-8.
//
// `platformDiffers` marks a case where the platform under Wine gives another result than ours,
// with the reason; the comparison then only checks that the two files hold the same sections,
// keys and values.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace profile_cases {

using namespace std::string_view_literals;

// Bytes for a failure message: printable ASCII as it is, every other byte as \xNN.
inline std::string Printable(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // Goes through unsigned char, or a byte such as 0x82 could be negative and print as
    // \xFFFFFF82. Bytes are judged singly, so the Shift-JIS pair 83 5D comes out as \x83].
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  return out;
}

struct ReadCase {
  std::string_view file;  // its bytes; a null data() means no file at all
  const char* section;
  const char* key;
  const char* fallback;
  // Owned, not a view, since rows build it with Repeat and Join from temporaries.
  std::string expected;
  const char* platformDiffers = nullptr;
};

// Compares equal to an empty view, so only data() tells a missing file from an empty one: ""sv has
// size 0 but a non-null pointer.
inline constexpr std::string_view kNoFile{};

// Only a matching outer pair of quotes comes off: key5 reads a"b, while key4, mixed and the lone
// quote of key7 stay as they are. The second [sec] is the same name in another case and is not
// reached, so keyX gives the default.
inline const std::string_view kQuotesAndBlanks =
    "  [ Sec ]  \r\n  Key1  =  v1  \r\nkey2=\"q\"\r\nkey3='s'\r\nkey4=\"unb\r\nkey5=\"a\"b\"\r\n"
    "key6=\"\"\r\nkey7=\"\r\n;c=1\r\n#d=2\r\nnoeq\r\nempty=\r\nqs= \" a \" \r\n"
    "mixed=\"x'\r\n[sec]\r\nkey1=dup\r\nkeyX=second\r\n"sv;

// The first line with the name decides, even without an equals sign: n gives the default although
// n=later follows.
inline const std::string_view kDuplicateKeys = "[s]\r\nk=first\r\nk=second\r\nn\r\nn=later\r\n"sv;

// Lines in front of the first section; broken section headers.
inline const std::string_view kSectionShapes =
    "top=1\r\n[a]\r\nx=1\r\n =blank\r\n[b\r\nk=v\r\n[c]x\r\nk2=v2\r\n[d]]\r\nk3=v3\r\n[]\r\n"
    "k4=v4\r\n"sv;

// ＡＢ, ゾ (second byte "]"), ア (second byte "A"), Greek Α, Cyrillic А, ideographic spaces.
inline const std::string_view kJapaneseNames =
    "[\x82\x60\x82\x61]\r\nk=\x82\xA0\r\n[\x83\x5D]\r\n\x83\x41=\x83\x5C\r\n"
    "[\x83\x9F\x84\x40]\r\nk=greek\r\n[\x81\x40sp\x81\x40]\r\nk=\x81\x40"
    "fw\x81\x40\r\n"
    "[\x95\x5C]\r\nk=hyou\r\n"sv;

// Lone CR, lone LF and CR LF each end a line, and control characters around a value are trimmed
// like blanks, so k4 reads d. The literal is split before that d because the hex escape would
// otherwise swallow it as another digit.
inline const std::string_view kLineEnds =
    "[s]\rk1=a\rk2=b\n[t]\nk3=c\n\n\r\nk4=\x0B\x0C"
    "d\x0B\x0C\r\nk5 = e\r\r\nk6=\tf\x1A"sv;

inline const std::string_view kUtf8Marked = "\xEF\xBB\xBF[s]\r\nk=\xE3\x81\x82x\r\n"sv;
inline const std::string_view kUtf8MarkedBroken = "\xEF\xBB\xBF[s]\r\nk=\x82\xA0x\r\n"sv;
// The sv suffix keeps the full length; a plain char pointer would end at the first zero byte. The
// pair 42 30 is U+3042, low byte first.
inline const std::string_view kUtf16Marked = "\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\x42\x30\r\0\n\0"sv;

inline std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Temporaries from Repeat live until the caller's full expression ends, so their views still hold
// while they are copied here.
inline std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out.append(part);
  return out;
}

inline const std::string kAhSjis = "\x82\xA0";
inline const std::string kAhUtf8 = "\xE3\x81\x82";  // あ

// The string is static because the rows of ReadCases keep views of its bytes after that function
// returns.
inline const std::string& LongValues() {
  // Values are cut to 254 bytes, counted in Shift-JIS and not through the middle of a character.
  // odd is x plus 200 two-byte characters: 1 + 126 * 2 = 253 and one more would need 255, so 126
  // remain; even fits exactly 127. b253 loses both the straddling character and the z behind it.
  // For q the quotes come off before the cut, so 254 x remain.
  static const std::string file = Join(
      {"[s]\r\nl300=", Repeat("x", 300), "\r\nq=\"", Repeat("x", 300), "\"\r\nodd=x",
       Repeat(kAhSjis, 200), "\r\neven=", Repeat(kAhSjis, 200), "\r\nb253=", Repeat("y", 253),
       kAhSjis, "z\r\nq254=\"", Repeat("w", 254), "\"\r\nq253=\"", Repeat("w", 253), "\"\r\n"});
  return file;
}

inline std::vector<ReadCase> ReadCases() {
  const std::string_view longValues = LongValues();
  const std::string d300 = Repeat("d", 300);
  static const std::string dAh200 = Join({"d", Repeat(kAhUtf8, 200)});
  // ReadCase keeps the fallback as a bare pointer, so it needs this static copy; a pointer into
  // the local d300 would dangle once the table is returned.
  static const std::string fallback300 = d300;
  // Names match without regard to ASCII case or blanks around them, but double-byte characters
  // must match exactly: ア is 83 41 and ヂ is 83 61, which folding single bytes would confuse. An
  // unclosed [b is no header, so k=v still belongs to a, and the last bracket closes [d]] as d].
  // An empty section name means the lines before the first header, so k4 behind [] is not found.
  // Fallbacks lose a pair of quotes and trailing spaces, though three spaces leave one and a final
  // tab keeps what precedes it; the 254-byte cut applies to them too.
  return {
      {kQuotesAndBlanks, "Sec", "key1", "D", "v1"},
      {kQuotesAndBlanks, " sec ", " KEY1 ", "D", "v1"},
      {kQuotesAndBlanks, "SEC", "key2", "D", "q"},
      {kQuotesAndBlanks, "Sec", "key3", "D", "s"},
      {kQuotesAndBlanks, "Sec", "key4", "D", "\"unb"},
      {kQuotesAndBlanks, "Sec", "key5", "D", "a\"b"},
      {kQuotesAndBlanks, "Sec", "key6", "D", ""},
      {kQuotesAndBlanks, "Sec", "key7", "D", "\""},
      {kQuotesAndBlanks, "Sec", ";c", "D", "1"},
      {kQuotesAndBlanks, "Sec", "#d", "D", "2"},
      {kQuotesAndBlanks, "Sec", "noeq", "D", "D"},
      {kQuotesAndBlanks, "Sec", "empty", "D", ""},
      {kQuotesAndBlanks, "Sec", "qs", "D", " a "},
      {kQuotesAndBlanks, "Sec", "mixed", "D", "\"x'"},
      {kQuotesAndBlanks, "Sec", "keyX", "D", "D"},
      {kQuotesAndBlanks, "Sec", "absent", "", ""},
      {kQuotesAndBlanks, "absent", "key1", "D", "D"},
      {kQuotesAndBlanks, "Sec", "", "D", "D"},
      {kDuplicateKeys, "s", "k", "D", "first"},
      {kDuplicateKeys, "s", "n", "D", "D"},
      {kSectionShapes, "", "top", "D", "1"},
      {kSectionShapes, "a", "k", "D", "v"},
      {kSectionShapes, "a", "[b", "D", "D"},
      {kSectionShapes, "b", "k", "D", "D"},
      {kSectionShapes, "a", "", "D", "blank"},
      {kSectionShapes, "a", " ", "D", "blank"},
      {kSectionShapes, "c", "k2", "D", "v2"},
      {kSectionShapes, "c]x", "k2", "D", "D"},
      {kSectionShapes, "d", "k3", "D", "D"},
      {kSectionShapes, "d]", "k3", "D", "v3"},
      {kSectionShapes, "", "k4", "D", "D"},
      {kJapaneseNames, "ＡＢ", "k", "D", "あ"},
      {kJapaneseNames, "ａｂ", "k", "D", "D"},
      {kJapaneseNames, "ゾ", "ア", "D", "ソ"},
      {kJapaneseNames, "ゾ", "ヂ", "D", "D"},
      {kJapaneseNames, "ΑА", "k", "D", "greek"},
      {kJapaneseNames, "αа", "k", "D", "D"},
      {kJapaneseNames, "sp", "k", "D", "D"},
      {kJapaneseNames, "　sp　", "k", "D", "　fw　"},
      {kJapaneseNames, "表", "k", "D", "hyou"},
      {kLineEnds, "s", "k1", "D", "a"},
      {kLineEnds, "s", "k2", "D", "b"},
      {kLineEnds, "t", "k3", "D", "c"},
      {kLineEnds, "t", "k4", "D", "d"},
      {kLineEnds, "t", "k5", "D", "e"},
      {kLineEnds, "t", "k6", "D", "f"},
      {kUtf8Marked, "s", "k", "D", "あx"},
      {kUtf8MarkedBroken, "s", "k", "D", "??x"},
      {kUtf16Marked, "s", "k", "D", "あ"},
      {longValues, "s", "l300", "D", Repeat("x", 254)},
      {longValues, "s", "q", "D", Repeat("x", 254)},
      {longValues, "s", "odd", "D", Join({"x", Repeat(kAhUtf8, 126)})},
      {longValues, "s", "even", "D", Repeat(kAhUtf8, 127)},
      {longValues, "s", "b253", "D", Repeat("y", 253)},
      {longValues, "s", "q254", "D", Repeat("w", 254),
       "the platform drops the last character of a quoted value of exactly 254 characters"},
      {longValues, "s", "q253", "D", Repeat("w", 253)},
      {longValues, "s", "none", "\"x\"", "x"},
      {longValues, "s", "none", "'x'", "x"},
      {longValues, "s", "none", "  de f  ", "  de f"},
      {longValues, "s", "none", "D\t \t", "D\t \t"},
      {longValues, "s", "none", "   ", " "},
      {longValues, "s", "none", fallback300.c_str(), Repeat("d", 254)},
      {longValues, "s", "none", dAh200.c_str(), Join({"d", Repeat(kAhUtf8, 126)})},
      {"[s]\r\nk=\x82\r\nk2=v\r\n"sv, "s", "k2", "D", "v"},
      {"[s]\nk=\x82\nk2=v\n"sv, "s", "k2", "D", "v",
       "Wine's Shift-JIS decoder takes the LF behind a lone first byte as its second byte and "
       "so joins the next line to this one; ours keeps the line"},
      {kNoFile, "s", "k", "D", "D"},
      {kNoFile, "s", "k", fallback300.c_str(), Repeat("d", 254)},
      {""sv, "s", "k", "D", "D"},
  };
}

// One write: a null key removes the section.
struct Write {
  const char* section;
  const char* key;
  // Null only beside a null key; an empty string keeps the key, with nothing behind its equals
  // sign.
  const char* value;
};

struct WriteCase {
  const char* name;
  std::string_view before;  // a null data() means no file
  // Run in order on the same file, so a later write sees what an earlier one left: RemoveThenWrite
  // brings [A] back at the end.
  std::vector<Write> writes;
  // A null data() here means that there must still be no file, as in RemoveFromNoFile.
  std::string_view after;
  const char* platformDiffers = nullptr;
};

inline constexpr char kRewrites[] =
    "the platform under Wine writes the whole file anew (blank lines dropped, blanks around "
    "names and values removed, CR LF everywhere); ours keeps every other line byte for byte";

// CR LF ends and no stray blanks: a layout that a full rewrite leaves alone, so rows on it need no
// platformDiffers.
inline const std::string_view kPlain = "[A]\r\nk1=v1\r\nk2=v2\r\n[B]\r\nk=1\r\n"sv;
// Holds what a full rewrite would lose, blank lines and blanks around names and values. Writing v1
// over v1 must leave even these bytes as they are.
inline const std::string_view kLoose =
    "; head\r\n\r\n[ A ]\r\n  k1 = v1  \r\nnoeq\r\n\r\n[B]\r\nk=1\r\n"sv;

inline std::vector<WriteCase> WriteCases() {
  // A replaced line takes the file's own spelling of the key and keeps its line end, while an
  // added line ends in CR LF: in CarriageReturnsOnly j=5 keeps its CR and k2=n gets CR LF. An
  // added key goes behind the section's last non-blank line, and a last line without an end gets
  // one first. Of two [A] sections the first counts, so j=3 is added there and j=2 in the second
  // stays. New names lose leading blanks but keep trailing ones, giving [U ] and k =x.
  return {
      {"NewFile",
       kNoFile,
       {{"S", "k", "v"}, {"S", "e", ""}, {"T", "k", "あ"}, {" U ", " k ", "x"}},
       "[S]\r\nk=v\r\ne=\r\n[T]\r\nk=\x82\xA0\r\n[U ]\r\nk =x\r\n"sv},
      {"ReplaceValue", kPlain, {{"A", "k1", "new"}}, "[A]\r\nk1=new\r\nk2=v2\r\n[B]\r\nk=1\r\n"sv},
      {"ReplaceKeepsTheFilesName",
       kPlain,
       {{"a", "K1", "new"}},
       "[A]\r\nk1=new\r\nk2=v2\r\n[B]\r\nk=1\r\n"sv},
      {"EmptyValue", kPlain, {{"A", "k1", ""}}, "[A]\r\nk1=\r\nk2=v2\r\n[B]\r\nk=1\r\n"sv},
      {"ValueLosesBlanksKeepsQuotes",
       kPlain,
       {{"B", "k", "  sp  "}, {"B", "q", "\"q\""}},
       "[A]\r\nk1=v1\r\nk2=v2\r\n[B]\r\nk=sp\r\nq=\"q\"\r\n"sv},
      {"NewKeyGoesBehindTheSection",
       kPlain,
       {{"A", "k3", "n"}},
       "[A]\r\nk1=v1\r\nk2=v2\r\nk3=n\r\n[B]\r\nk=1\r\n"sv},
      {"NewSectionAtTheEnd",
       kPlain,
       {{"C", "k", "c"}},
       "[A]\r\nk1=v1\r\nk2=v2\r\n[B]\r\nk=1\r\n[C]\r\nk=c\r\n"sv},
      {"RemoveSection", kPlain, {{"a", nullptr, nullptr}}, "[B]\r\nk=1\r\n"sv},
      {"RemoveLastSection", kPlain, {{"B", nullptr, nullptr}}, "[A]\r\nk1=v1\r\nk2=v2\r\n"sv},
      {"RemoveMissingSection", kPlain, {{"C", nullptr, nullptr}}, kPlain},
      {"RemoveThenWrite",
       kPlain,
       {{"A", nullptr, nullptr}, {"A", "k", "again"}},
       "[B]\r\nk=1\r\n[A]\r\nk=again\r\n"sv},
      {"SameValueLeavesTheFile", kLoose, {{"A", "k1", "v1"}}, kLoose},
      {"KeyWithoutEquals", "[A]\r\nnoeq\r\n"sv, {{"A", "noeq", "v"}}, "[A]\r\nnoeq=v\r\n"sv},
      {"NoLineEndAtTheEnd",
       "[A]\r\nk=1"sv,
       {{"A", "k2", "2"}, {"C", "c", "3"}},
       "[A]\r\nk=1\r\nk2=2\r\n[C]\r\nc=3\r\n"sv},
      {"NoLineEndNewSection", "[A]\r\nk=1"sv, {{"C", "c", "3"}}, "[A]\r\nk=1\r\n[C]\r\nc=3\r\n"sv},
      {"DuplicateSections",
       "[A]\r\nk=1\r\n[B]\r\nb=1\r\n[A]\r\nj=2\r\n"sv,
       {{"A", "j", "3"}},
       "[A]\r\nk=1\r\nj=3\r\n[B]\r\nb=1\r\n[A]\r\nj=2\r\n"sv},
      {"DuplicateKeys", "[A]\r\nk=1\r\nk=2\r\n"sv, {{"A", "k", "3"}}, "[A]\r\nk=3\r\nk=2\r\n"sv},
      {"ShiftJisNames",
       kJapaneseNames,
       {{"ゾ", "ア", "あ"}},
       "[\x82\x60\x82\x61]\r\nk=\x82\xA0\r\n[\x83\x5D]\r\n\x83\x41=\x82\xA0\r\n"
       "[\x83\x9F\x84\x40]\r\nk=greek\r\n[\x81\x40sp\x81\x40]\r\nk=\x81\x40"
       "fw\x81\x40\r\n"
       "[\x95\x5C]\r\nk=hyou\r\n"sv},
      {"Utf8MarkedFile",
       kUtf8Marked,
       {{"s", "j", "あ"}},
       "\xEF\xBB\xBF[s]\r\nk=\xE3\x81\x82x\r\nj=\xE3\x81\x82\r\n"sv},
      {"RemoveTheFirstSectionOfTheName",
       "[A]\r\nk=1\r\n[B]\r\nb=1\r\n[a]\r\nj=2\r\n"sv,
       {{"A", nullptr, nullptr}},
       "[B]\r\nb=1\r\n[a]\r\nj=2\r\n"sv},
      {"RemoveFromNoFile", kNoFile, {{"A", nullptr, nullptr}}, kNoFile},
      {"Utf16MarkedFile",
       kUtf16Marked,
       {{"s", "j", "x"}},
       "\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\x42\x30\r\0\n\0j\0=\0x\0\r\0\n\0"sv},
      {"LooseReplace",
       kLoose,
       {{"A", "k1", "new"}},
       "; head\r\n\r\n[ A ]\r\nk1=new\r\nnoeq\r\n\r\n[B]\r\nk=1\r\n"sv,
       kRewrites},
      {"LooseNewKey",
       kLoose,
       {{"A", "k2", "added"}},
       "; head\r\n\r\n[ A ]\r\n  k1 = v1  \r\nnoeq\r\nk2=added\r\n\r\n[B]\r\nk=1\r\n"sv,
       kRewrites},
      {"LooseRemoveSection",
       kLoose,
       {{"A", nullptr, nullptr}},
       "; head\r\n\r\n[B]\r\nk=1\r\n"sv,
       kRewrites},
      {"BlankLineEndsTheFile",
       "[A]\r\nk=1\r\n\r\n"sv,
       {{"A", "j", "2"}},
       "[A]\r\nk=1\r\nj=2\r\n\r\n"sv,
       kRewrites},
      {"CarriageReturnsOnly",
       "[A]\rk=1\r[B]\rj=2\r"sv,
       {{"A", "k2", "n"}, {"B", "j", "5"}},
       "[A]\rk=1\rk2=n\r\n[B]\rj=5\r"sv,
       kRewrites},
      {"LineFeedsOnly",
       "[A]\nk=1\n[B]\nj=2"sv,
       {{"B", "j", "5"}, {"C", "c", "3"}},
       "[A]\nk=1\n[B]\nj=5\r\n[C]\r\nc=3\r\n"sv,
       kRewrites},
  };
}

}  // namespace profile_cases
