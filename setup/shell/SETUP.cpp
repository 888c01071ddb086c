// The setup program's entry: one instance on the machine, the command line, then the backdrop and
// the dialog with the message loop until the dialog is done, or the silent run. The program ends
// with the exit code that deployment tools read.

#include <cstdlib>
#include <exception>
#include <optional>

#include "platform/system/machine.h"
#include "platform/system/process_setup.h"
#include "platform/ui/application.h"
#include "platform/ui/window_system.h"
#include "platform/win32/platform.h"
#include "setup/shell/backdrop.h"
#include "setup/shell/main_dialog.h"
#include "setup/shell/run_requests.h"
#include "setup/shell/silent_run.h"

// An exception that nobody catches ends the program with the failure code that deployment tools
// read. This is the runtime's default handler for it, given here in place of the runtime's own,
// which writes the exception's type to the standard error (a windowed program has none) and
// aborts with code 3: that one brings the runtime's symbol demangler, 45 KB of a program that
// must fit on a setup disk.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::_Exit(static_cast<int>(setup::ExitCode::kFailed)); }
}  // namespace __gnu_cxx

namespace {

constexpr char kInstanceName[] = "KAEDEMTX";
constexpr char kCaption[] = "Kaede Installer";

int ExitWith(setup::ExitCode code) { return static_cast<int>(code); }

// /? shows the usage; a switch that is not understood is an error, told in a box unless nothing
// is to be shown. Nothing when the command line asks for a run.
std::optional<setup::ExitCode> AnswerCommandLine(const setup::CommandLine& line) {
  namespace mb = platform::mb;
  if (!line.error.empty()) {
    if (line.display != setup::Display::kSilent) {
      (void)platform::Windows().ShowMessageBox(
          "コマンドラインの指定が正しくありません：" + line.error + "\r\r" + setup::UsageText(),
          kCaption, mb::kOk | mb::kIconError);
    }
    return setup::ExitCode::kBadCommandLine;
  }
  if (line.usage) {
    (void)platform::Windows().ShowMessageBox(setup::UsageText(), kCaption,
                                             mb::kOk | mb::kIconInformation);
    return setup::ExitCode::kSuccess;
  }
  return std::nullopt;
}

}  // namespace

int main() {
  // Before anything loads a library by name: never one planted beside the program.
  (void)platform::system::RestrictLibrarySearchToSystemFolder();
  // Another setup or uninstall runs on this machine: end without a word, and say so by the code.
  const auto lock = platform::machine::InstanceLock::Claim(kInstanceName);
  if (!lock) return ExitWith(setup::ExitCode::kAnotherSetupRuns);
  const platform::system::ComApartment apartment;
  platform::win32::InstallWin32Platform();
  platform::Application().Title = kCaption;

  setup::SharedValues values;
  values.commandLine = setup::ParseCommandLine(platform::machine::ArgumentText());
  if (const auto answered = AnswerCommandLine(values.commandLine)) return ExitWith(*answered);
  const std::string logFailure = setup::StartProgramLog(values);

  if (values.commandLine.display == setup::Display::kSilent) {
    setup::RunSilently(values);
    return ExitWith(values.exitCode);
  }
  if (!logFailure.empty() && values.commandLine.display == setup::Display::kFull) {
    (void)platform::Windows().ShowMessageBox("ログファイルに書き込めません：" + logFailure,
                                             kCaption,
                                             platform::mb::kOk | platform::mb::kIconWarning);
  }
  setup::TfrmBack backdrop(nullptr);
  setup::TfrmMain dialog(nullptr, backdrop, values);
  backdrop.ShowDialog = [&dialog] { dialog.ShowModal(); };
  backdrop.Show();
  platform::Application().Run();
  return ExitWith(values.exitCode);
}
