// The questions a run asks: every kind has the dialog's box or none, the unattended policy
// answers each, the log says who answered, and the exit code follows how the run ended.

#include <gtest/gtest.h>

#include "platform/files/whole_file.h"
#include "platform/ui/window_system.h"
#include "setup/install/exit_code.h"
#include "setup/install/unattended_policy.h"
#include "setup/shell/question_boxes.h"
#include "tests/native/platform/sim_drives_fixture.h"
#include "tests/native/setup/install/fake_host.h"

namespace {

using setup::Answer;
using setup::ExitCode;
using setup::QuestionKind;
namespace mb = platform::mb;

constexpr QuestionKind kLastKind = QuestionKind::kUninstallCompleted;

struct PolicyCase {
  QuestionKind kind;
  Answer answer;
};

// The README's policy table, kind by kind.
TEST(Questions, ThePolicyAnswersEveryKind) {
  const PolicyCase cases[] = {
      {QuestionKind::kContinueWithLowSpace, Answer::kNo},
      {QuestionKind::kCreateTargetFolder, Answer::kYes},
      {QuestionKind::kInsertDisk, Answer::kYes},  // looked for once more, then the run ends
      {QuestionKind::kReplaceFile, Answer::kNo},
      {QuestionKind::kMakeAssociation, Answer::kYes},
      {QuestionKind::kShowInstallFailures, Answer::kNo},
      {QuestionKind::kRestartNow, Answer::kNo},
      {QuestionKind::kStartInstalledProgram, Answer::kNo},
      {QuestionKind::kDeleteSharedFile, Answer::kNo},
      {QuestionKind::kShowUninstallFailures, Answer::kNo},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(std::string(setup::KindName(c.kind)));
    EXPECT_FALSE(setup::IsNotice(c.kind));
    EXPECT_EQ(setup::PolicyAnswer(c.kind), c.answer);
  }
  for (int k = 0; k <= static_cast<int>(kLastKind); ++k) {
    const auto kind = static_cast<QuestionKind>(k);
    if (setup::IsNotice(kind)) {
      EXPECT_EQ(setup::PolicyAnswer(kind), Answer::kYes);
    }
  }
}

// Every kind the dialog shows comes as a box whose buttons fit it: a notice has OK alone, a
// question two buttons; only the system's restart prompt and the program's start show none.
TEST(Questions, EveryKindHasItsBoxInTheDialog) {
  for (int k = 0; k <= static_cast<int>(kLastKind); ++k) {
    const auto kind = static_cast<QuestionKind>(k);
    SCOPED_TRACE(std::string(setup::KindName(kind)));
    const auto box = setup::BoxFor(setup::Question(kind, "C:\\APP\\X.DLL", "C:\\APP\\V.EXE", 2));
    if (kind == QuestionKind::kRestartNow || kind == QuestionKind::kStartInstalledProgram) {
      EXPECT_FALSE(box.has_value());
      continue;
    }
    ASSERT_TRUE(box.has_value());
    EXPECT_FALSE(box->text.empty());
    EXPECT_FALSE(box->caption.empty());
    const unsigned buttons = box->flags & 0xF;
    EXPECT_EQ(buttons == mb::kOk, setup::IsNotice(kind));
  }
  EXPECT_EQ(setup::AnswerOfButton(mb::kIdYes), Answer::kYes);
  EXPECT_EQ(setup::AnswerOfButton(mb::kIdOk), Answer::kYes);
  EXPECT_EQ(setup::AnswerOfButton(mb::kIdNo), Answer::kNo);
  EXPECT_EQ(setup::AnswerOfButton(mb::kIdCancel), Answer::kNo);
}

// The uninstall's boxes, word for word as before (the install's are read by the phase tests).
TEST(Questions, TheUninstallBoxesKeepTheirTexts) {
  const auto shared = setup::BoxFor(setup::Question(QuestionKind::kDeleteSharedFile, "C:\\A.DLL"));
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->text,
            "C:\\A.DLL\r\rこのファイルを削除してもよろしいですか？\r\r<<　注意　>>\r"
            "DLL・OCXなどは他のプログラムでも使用される可能性があります．\r"
            "確実に使用されないことがわかっている場合のみ削除してください．");
  EXPECT_EQ(shared->caption, "ファイル削除の確認");
  EXPECT_EQ(shared->flags, mb::kYesNo | mb::kIconQuestion);
  const auto failures = setup::BoxFor(setup::Question(QuestionKind::kShowUninstallFailures));
  EXPECT_EQ(failures->text,
            "アンセットアップ（アンインストール）の過程で，一部の処理が失敗しました．\r"
            "詳細を表示しますか？");
  EXPECT_EQ(failures->caption, "警告");
  const auto done = setup::BoxFor(setup::Question(QuestionKind::kUninstallCompleted));
  EXPECT_EQ(done->text, "アンセットアップを完了しました．");
  EXPECT_EQ(done->flags, mb::kOk | mb::kIconInformation);
}

class QuestionLog : public SimDrives {};

// Each question goes to the log with its subject, its answer and who gave it.
TEST_F(QuestionLog, TheLogSaysWhatWasAskedAndWhoAnswered) {
  run_test::FakeHost host;
  ASSERT_TRUE(host.log.Start("C:\\RUN.LOG").Ok());
  host.Answer(mb::kIdNo);
  EXPECT_EQ(setup::Ask(host, QuestionKind::kReplaceFile, "C:\\APP\\A.TXT"), Answer::kNo);
  host.byPolicy = true;
  EXPECT_EQ(setup::Ask(host, QuestionKind::kInsertDisk, "C:\\DISK\\B.TXT", {}, 2), Answer::kYes);
  (void)setup::Ask(host, QuestionKind::kInstallCompleted);
  std::string text;
  ASSERT_TRUE(platform::fs::ReadAll("C:\\RUN.LOG", text).Ok());
  EXPECT_NE(text.find("  question: replace existing file: C:\\APP\\A.TXT -> no [user]\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  question: insert disk 2: C:\\DISK\\B.TXT -> yes [policy]\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("  notice: setup completed [policy]\r\n"), std::string::npos);
}

// A log that cannot be written keeps its first failure and never stops anything.
TEST_F(QuestionLog, ALogThatCannotBeWrittenTellsOnce) {
  setup::RunLog log;
  EXPECT_TRUE(log.Start("Q:\\NO\\SUCH\\RUN.LOG").Failed());
  EXPECT_FALSE(log.Writing());
  log.Write("nothing");  // no crash, nothing written
  EXPECT_TRUE(log.Failure().Failed());
}

struct ExitCase {
  const char* title;
  setup::RunResult result;
  ExitCode code;
};

TEST(ExitCodes, HowARunEndedGivesItsCode) {
  const ExitCase cases[] = {
      {"done", {}, ExitCode::kSuccess},
      {"done, the script asks for a restart", {false, false, 0, true}, ExitCode::kRestartNeeded},
      {"the user cancelled", {false, true, 0, false}, ExitCode::kCancelled},
      {"ended early", {true, false, 0, false}, ExitCode::kFailed},
      {"failures at the end", {false, false, 2, false}, ExitCode::kFailed},
      {"failures and a restart: the failures count", {false, false, 1, true}, ExitCode::kFailed},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(setup::ExitCodeOf(c.result), c.code);
  }
  EXPECT_EQ(static_cast<int>(ExitCode::kAnotherSetupRuns), 1618);
  EXPECT_EQ(static_cast<int>(ExitCode::kScriptUnreadable), 1619);
  EXPECT_EQ(static_cast<int>(ExitCode::kBadCommandLine), 1639);
}

}  // namespace
