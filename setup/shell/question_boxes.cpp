/*
 * Turns a question raised during setup or uninstall into the text, caption and flags of a message
 * box, and turns the button pressed back into an Answer. BoxFor picks the wording by kind; YesNo,
 * Notice and ComponentBox cover the common button sets, and boxes with other buttons are built in
 * place. Nothing is displayed and no state is kept here, so the caller shows the box and passes
 * the button to AnswerOfButton. A new kind needs its case in BoxFor, and a new button set may need
 * one in AnswerOfButton.
 */
#include "setup/shell/question_boxes.h"

#include "platform/ui/window_system.h"

namespace setup {

namespace mb = platform::mb;

namespace {

constexpr char kStopCaption[] = "セットアップ中止";
// Shared by two kinds whose boxes differ only in their caption.
constexpr char kCannotGoOn[] = "セットアップを続行できませんでした．";
constexpr char kWarning[] = "警告";

// Buttons and icon are separate parts of one flags value, joined with |. A caller that names no
// icon gets the question mark; the failure lists pass the warning icon instead.
QuestionBox YesNo(std::string text, std::string caption, unsigned icon = mb::kIconQuestion) {
  return {std::move(text), std::move(caption), mb::kYesNo | icon};
}

// The only button is OK, which AnswerOfButton turns into kYes, so the answer to a notice carries
// no choice.
QuestionBox Notice(std::string text, std::string caption, unsigned icon) {
  return {std::move(text), std::move(caption), mb::kOk | icon};
}

// The sentence is glued to the subject with no space, so it has to start with the particle that
// follows a name: "A.OCX" gives "A.OCXの読み込みに失敗しました．".
QuestionBox ComponentBox(const Question& question, const char* sentence) {
  return Notice(question.subject + sentence, "OCX/DLL登録エラー", mb::kIconWarning);
}

}  // namespace

std::optional<QuestionBox> BoxFor(const Question& question) {
  const std::string& subject = question.subject;
  // There is no default label, so a compiler that checks enum switches can point out a kind that
  // was given no case.
  switch (question.kind) {
    case QuestionKind::kContinueWithLowSpace:
      return YesNo(
          "ディスクの空き容量が不足しているため，エラーになる可能性があります．\r"
          "このままセットアップを続行しますか？",
          "空き容量不足");
    case QuestionKind::kCreateTargetFolder:
      return YesNo(subject + "\r\rこのフォルダは存在しません．作成してもよろしいですか？",
                   "フォルダ作成");
    case QuestionKind::kTargetNotFullPath:
      return Notice("セットアップフォルダは，ドライブ名から始まるフォルダで指定してください．",
                    kStopCaption, mb::kIconError);
    case QuestionKind::kTargetUnheldCharacters:
      return Notice("セットアップフォルダに使えない文字が含まれています：" + subject, kStopCaption,
                    mb::kIconError);
    case QuestionKind::kTargetNotMade:
      return Notice(
          "セットアップフォルダの作成に失敗しました．\r\rプログラム作者へご報告ください．",
          "致命的エラー", mb::kIconError);
    case QuestionKind::kCannotGoOn:
      return Notice(kCannotGoOn, kStopCaption, mb::kIconError);
    case QuestionKind::kCannotGoOnWithoutDisk:
      return Notice(kCannotGoOn, "致命的エラー", mb::kIconError);
    // The number is shown as it comes, so it must count from one: 2 gives "2枚目のディスク". Cancel comes
    // back as kNo.
    case QuestionKind::kInsertDisk:
      return QuestionBox{std::to_string(question.number) + "枚目のディスクに交換してください．",
                         "ディスク交換", mb::kOkCancel | mb::kIconInformation};
    case QuestionKind::kReplaceFile:
      return YesNo(subject + "\r\rこのファイルは既に存在します．\r上書きしてもよろしいですか？",
                   "上書き確認");
    case QuestionKind::kComponentNotLoaded:
      return ComponentBox(question, "の読み込みに失敗しました．");
    case QuestionKind::kComponentHasNoEntry:
      return ComponentBox(question, "のDllRegisterServerエントリが見つかりません．");
    case QuestionKind::kComponentEntryFailed:
      return ComponentBox(question, "のDllRegisterServer関数が失敗しました．");
    // The extension must come without its dot, since "*." is put before it: "txt" shows as
    // "*.txt". The detail gets a line to itself.
    case QuestionKind::kMakeAssociation:
      return YesNo("拡張子 *." + subject + " を\r" + question.detail +
                       "\rに関連付けします．よろしいですか？",
                   "関連付けの確認");
    case QuestionKind::kShowInstallFailures:
      return YesNo(
          "フォルダの作成・ファイルのコピーで，一部の処理が失敗しました．\r詳細を表示しますか？",
          kWarning, mb::kIconWarning);
    case QuestionKind::kInstallCompleted:
      return Notice(
          "セットアップが完了しました．\r\rプログラムのアンセットアップ（アンインストール）は，\r"
          "「アプリケーションの追加と削除」から行ってください．",
          "完了", mb::kIconInformation);
    case QuestionKind::kRestartFinishesSetup:
      return Notice("Windowsを再起動すると，セットアップが完了します．", "情報", mb::kIconWarning);
    case QuestionKind::kProgramNotStarted:
      return Notice(
          "終了後プログラムの起動に失敗しました．\riniファイルの記述ミスの可能性があります．\r"
          "プログラム提供者へご報告ください．",
          kWarning, mb::kIconWarning);
    case QuestionKind::kDeleteSharedFile:
      return YesNo(subject +
                       "\r\rこのファイルを削除してもよろしいですか？\r\r<<　注意　>>\r"
                       "DLL・OCXなどは他のプログラムでも使用される可能性があります．\r"
                       "確実に使用されないことがわかっている場合のみ削除してください．",
                   "ファイル削除の確認");
    case QuestionKind::kShowUninstallFailures:
      return YesNo(
          "アンセットアップ（アンインストール）の過程で，一部の処理が失敗しました．\r"
          "詳細を表示しますか？",
          kWarning, mb::kIconWarning);
    case QuestionKind::kUninstallCompleted:
      return Notice("アンセットアップを完了しました．", "完了", mb::kIconInformation);
    // The one box whose buttons give kAbort, kRetry and kIgnore. Its text promises that Ignore
    // replaces the file at the next Windows restart, so text and handling of kIgnore have to
    // change together.
    case QuestionKind::kFileInUse:
      return QuestionBox{
          subject +
              "\r\rこのファイルは使用中のため，置き換えることができません．\r"
              "ファイルを使用しているプログラムを終了してから［再試行］を押してください．\r"
              "［無視］を押すと，Windowsの再起動のときに置き換えます．",
          "ファイル使用中", mb::kAbortRetryIgnore | mb::kIconWarning};
    // Cancel reaches the asker as kNo, not kAbort, while the text says that it stops the setup;
    // for this kind kNo therefore means stop.
    case QuestionKind::kDamagedSource:
      return QuestionBox{
          subject +
              "\r\rこのファイルは壊れています（ディスクのチェックサムと一致しません）．\r"
              "正しいディスクに交換してから［再試行］を押してください．\r"
              "［キャンセル］を押すと，セットアップを中止します．",
          "ファイル破損", mb::kRetryCancel | mb::kIconError};
    // The subject is the folder that holds the installed files. With no uninstall registered,
    // deleting it by hand is the way the text offers, so the path must be complete enough to find.
    case QuestionKind::kRecordNotWritten:
      return Notice(
          "ファイルのコピーは終わりましたが，アンセットアップ情報を作成できなかったため，\r"
          "アンセットアップ（アンインストール）は登録されていません．\r\r"
          "インストールしたファイルは次のフォルダにあります：\r" +
              subject + "\r\r不要になったときは，このフォルダを削除してください．",
          kWarning, mb::kIconWarning);
    case QuestionKind::kRestartFinishesUninstall:
      return Notice(
          "使用中のファイルは，Windowsの再起動のときに削除されます．\r"
          "Windowsを再起動すると，アンセットアップ（アンインストール）が完了します．",
          "情報", mb::kIconWarning);
    case QuestionKind::kUninstallUnfinished:
      return Notice(
          "削除できなかったファイルがあるため，アンセットアップ（アンインストール）は完了していませ"
          "ん．\r"
          "ファイルを使用しているプログラムを終了してから，もう一度アンセットアップを行ってください"
          "．",
          kWarning, mb::kIconWarning);
    case QuestionKind::kAlreadyUninstalled:
      return Notice("このプログラムは既にアンセットアップ（アンインストール）されています．\r\r" +
                        subject + " がありません．",
                    "情報", mb::kIconInformation);
    // The number is a bit width, so 32 reads "32ビット版", and the subject names what to uninstall
    // with. The text states that nothing was deleted, so this may be asked only before the first
    // deletion.
    case QuestionKind::kRecordOfOtherWidth:
      return Notice("このアンセットアップ情報は" + std::to_string(question.number) +
                        "ビット版のセットアップで作成されました．\r何も削除していません．\r\r" +
                        subject + " でアンセットアップ（アンインストール）してください．",
                    kWarning, mb::kIconWarning);
    case QuestionKind::kRemoveStaleEntry:
      return YesNo("「" + subject +
                       "」が「アプリケーションの追加と削除」に残っています．\r"
                       "一覧からこの項目を削除しますか？",
                   "確認");
    // Named here rather than left out, so that having no box is visibly a choice for these kinds.
    case QuestionKind::kRestartNow:
    case QuestionKind::kStartInstalledProgram:
      break;
  }
  // A caller must test for this empty result before it reads a text or flags.
  return std::nullopt;
}

// Works from the button alone, without knowing which box it came from, so a button means the same
// in each of them. OK and Yes both agree; a value not listed counts as a refusal, so an unexpected
// result never approves an overwrite or a deletion.
Answer AnswerOfButton(int button) {
  switch (button) {
    case mb::kIdYes:
    case mb::kIdOk:
      return Answer::kYes;
    case mb::kIdRetry:
      return Answer::kRetry;
    case mb::kIdIgnore:
      return Answer::kIgnore;
    case mb::kIdAbort:
      return Answer::kAbort;
    default:
      return Answer::kNo;  // No, Cancel, or the box closed
  }
}

}  // namespace setup
