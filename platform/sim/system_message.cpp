// The system's message texts on the simulated machine: those of a Japanese Windows for the codes
// that the file operations give, each ending in CR LF as the system's texts do.

#include "platform/files/file_system.h"

namespace platform::fs {

namespace {

struct Message {
  std::uint32_t code;
  const char* text;
};

constexpr Message kMessages[] = {
    {0, "この操作を正しく終了しました。\r\n"},
    {2, "指定されたファイルが見つかりません。\r\n"},
    {3, "指定されたパスが見つかりません。\r\n"},
    {5, "アクセスが拒否されました。\r\n"},
    {15, "指定されたドライブが見つかりません。\r\n"},
    {18, "これ以上ファイルはありません。\r\n"},
    {19, "メディアは書き込み禁止になっています。\r\n"},
    {21, "デバイスの準備ができていません。\r\n"},
    {32, "プロセスはファイルにアクセスできません。別のプロセスが使用中です。\r\n"},
    {80, "ファイルがあります。\r\n"},
    {112, "ディスクに十分な空き領域がありません。\r\n"},
    {123, "ファイル名、ディレクトリ名、またはボリューム ラベルの構文が間違っています。\r\n"},
    {145, "ディレクトリが空ではありません。\r\n"},
    {183, "既に存在するファイルを作成することはできません。\r\n"},
    {206, "ファイル名または拡張子が長すぎます。\r\n"},
    {267, "ディレクトリ名が無効です。\r\n"},
};

}  // namespace

std::string SystemMessage(Error code) {
  for (const Message& message : kMessages) {
    if (message.code == code.Code()) return message.text;
  }
  return {};
}

}  // namespace platform::fs
