/*
 * Rewrites UTF-8 text one character at a time: each mapping decodes a character, maps its code
 * point by range arithmetic or the kana table, and encodes the result onto a new string. A byte
 * that does not decode is copied as it stands, and decoding resumes at the next byte. Calls share
 * nothing but constant data.
 */
#include "platform/core/text_mapping.h"

#include <cstdint>

namespace platform::text {

namespace {

// Decodes one UTF-8 character at `i`; invalid bytes come back as themselves (n = 1, cp = -1).
struct Decoded {
  std::int32_t cp;
  std::size_t n;
};

Decoded Decode(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  const std::size_t n = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
  // A sequence cut off by the end of the text counts as one invalid byte, which also keeps the
  // reads at i + k inside the text.
  if (n == 0 || i + n > s.size()) return {-1, 1};
  // The mask keeps the payload bits of the lead: for E3 82 A2, n is 3 and the mask 0x0F, so cp
  // runs 0x3, 0xC2, 0x30A2 (ア).
  std::int32_t cp = b0 & (0xFF >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return {-1, 1};
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, n};
}

void Encode(std::int32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::int32_t Upper(std::int32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  if (cp >= 0xFF41 && cp <= 0xFF5A) return cp - 0x20;               // full-width a..z
  // U+00F7 is the division sign, not a letter; ÿ (U+00FF) is left out because its capital is not
  // 0x20 below it.
  if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) return cp - 0x20;   // Latin-1
  // Final sigma (U+03C2) stays, since U+03A2 is no letter.
  if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) return cp - 0x20;  // Greek
  if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;                 // Cyrillic
  if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
  return cp;
}

// Half-width katakana U+FF61..U+FF9F to their full-width forms.
constexpr char16_t kKana[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ',
    u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ',
    u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ',
    u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ',
    u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};

bool TakesVoicedMark(char16_t kana) {
  // The small ッ lies between チ and ツ but takes no mark.
  return (kana >= u'カ' && kana <= u'ト' && kana != u'ッ') || (kana >= u'ハ' && kana <= u'ホ') ||
         kana == u'ウ';
}

}  // namespace

std::string MapUpperCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = Decode(utf8, i);
    if (d.cp < 0) {
      out += utf8[i];
    } else {
      Encode(Upper(d.cp), out);
    }
    i += d.n;
  }
  return out;
}

std::string MapFullWidth(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 3);
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = Decode(utf8, i);
    // Advancing first lets the kana branch look at the following character; the invalid byte is
    // therefore at i - d.n.
    i += d.n;
    if (d.cp < 0) {
      out += utf8[i - d.n];
    } else if (d.cp == 0x20) {
      Encode(0x3000, out);
    } else if (d.cp == '\\') {
      out += '\\';  // the Japanese locale keeps the path separator (the yen sign of CP932)
    } else if (d.cp > 0x20 && d.cp < 0x7F) {
      Encode(d.cp - 0x21 + 0xFF01, out);
    } else if (d.cp >= 0xFF61 && d.cp <= 0xFF9F) {
      char16_t kana = kKana[d.cp - 0xFF61];
      // A following voiced (ﾞ) or semi-voiced (ﾟ) mark joins the kana when it can.
      if (i < utf8.size()) {
        const Decoded next = Decode(utf8, i);
        if (next.cp == 0xFF9E && TakesVoicedMark(kana)) {
          // ヴ (U+30F4) is not next to ウ (U+30A6), whereas カ (U+30AB) is followed directly by ガ
          // (U+30AC).
          kana = kana == u'ウ' ? u'ヴ' : static_cast<char16_t>(kana + 1);
          i += next.n;
        } else if (next.cp == 0xFF9F && kana >= u'ハ' && kana <= u'ホ') {
          // The semi-voiced form comes after the voiced one: ハ U+30CF, バ U+30D0, パ U+30D1.
          kana = static_cast<char16_t>(kana + 2);
          i += next.n;
        }
      }
      // A mark that did not join is not consumed, so the next round writes it as a full-width mark
      // of its own.
      Encode(kana, out);
    } else {
      Encode(d.cp, out);
    }
  }
  return out;
}

}  // namespace platform::text
