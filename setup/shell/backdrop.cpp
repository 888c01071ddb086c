/*
 * Builds the window that stays behind the setup dialog and uses it to start that dialog. The
 * constructor creates the four labels with provisional bounds and hooks the resize event. The
 * first resize computes the final layout and posts a private message, which WndProc answers by
 * running ShowDialog, closing the window and terminating the application. The visibility of
 * lblPrgTitle1 is the only record that the first resize has happened.
 */
#include "setup/shell/backdrop.h"

#include "platform/system/machine.h"
#include "platform/ui/application.h"
#include "platform/ui/window_system.h"
#include "setup/shell/version_banner.h"

namespace setup {

namespace {

using platform::TFont;

constexpr std::uint32_t kShowDialogMessage = platform::kWmUser + 1;

TFont TitleFont(const char* name, int heightPx, platform::TColor color,
                platform::TFontCharset charset) {
  TFont font;
  font.name = name;
  font.heightPx = heightPx;
  font.italic = true;
  font.color = color;
  font.charset = charset;
  return font;
}

platform::TLabel* PlaceLabel(TfrmBack* form, const char* name, int left, int top, int width,
                             int height, const TFont& font) {
  auto* label = new platform::TLabel(form);
  label->SetName(name);
  label->SetParent(form);
  label->SetBounds(left, top, width, height);
  label->SetCaption("");
  label->SetFont(font);
  label->SetTransparent(true);
  return label;
}

}  // namespace

TfrmBack::TfrmBack(platform::TComponent* owner) : TForm(owner) {
  SetName("frmBack");
  SetCaption("Kaede Installer");
  SetColor(kTeal);
  SetBorderStyle(platform::TFormBorderStyle::bsSingle);
  SetBorderIcons({false, false, false});
  SetWindowState(platform::TWindowState::wsMaximized);
  // TfrmMain::FormCloseQuery asks for confirmation as long as this stays false;
  // TfrmMain::AllowClosing sets it to true.
  SetEnabled(false);
  SetIconName("MAINICON");
  TFont font;
  font.heightPx = 12;
  SetFont(font);
  // Created in this order: each later label lies above the earlier ones, so the blue copies are
  // the shadows of the white ones.
  const auto sjis = platform::TFontCharset::ShiftJis;
  const auto ansi = platform::TFontCharset::Ansi;
  lblBackTitle2 = PlaceLabel(this, "lblBackTitle2", 79, 16, 58, 32,
                             TitleFont("ＭＳ Ｐゴシック", 32, kBlue, sjis));
  lblBackTitle1 = PlaceLabel(this, "lblBackTitle1", 16, 16, 57, 32,
                             TitleFont("ＭＳ Ｐゴシック", 32, platform::clWhite, sjis));
  lblPrgTitle2 = PlaceLabel(this, "lblPrgTitle2", 8, 56, 61, 19,
                            TitleFont("Times New Roman", 16, kBlue, ansi));
  lblPrgTitle1 = PlaceLabel(this, "lblPrgTitle1", 8, 48, 61, 19,
                            TitleFont("Times New Roman", 16, platform::clWhite, ansi));
  // Hidden labels mean that the layout is still to come: FormResize tests this. AutoSize stays on
  // so that LayOut can measure the real banner text.
  for (platform::TLabel* label : {lblPrgTitle2, lblPrgTitle1}) {
    label->SetCaption("BackTitle");
    label->SetAutoSize(true);
    label->SetVisible(false);
  }
  // Hooked last because FormResize dereferences lblPrgTitle1, which has to exist by then.
  OnResize = [this](platform::TComponent*) { FormResize(); };
}

void TfrmBack::ShowTitle(const std::string& title) {
  lblBackTitle1->SetCaption(title);
  lblBackTitle2->SetCaption(title);
}

bool TfrmBack::VersionBanner(const std::string& path) {
  const std::optional<std::string> banner = VersionBannerOf(path);
  if (!banner) return false;
  SetCaption(*banner);
  return true;
}

void TfrmBack::FormResize() {
  // Later sizings stop here, so the message is posted once and the dialog cannot be started twice.
  if (lblPrgTitle1->Visible()) return;
  LayOut();
  // The dialog is shown once the window system has finished showing the backdrop: a modal loop
  // started inside the sizing would run before the backdrop is painted.
  platform::Windows().PostWindowMessage(Handle(), kShowDialogMessage, 0, 0);
}

void TfrmBack::WndProc(platform::Message& message) {
  if (message.msg != kShowDialogMessage) {
    TForm::WndProc(message);
    return;
  }
  // ShowDialog blocks until the dialog is done, so the two calls after it end the program. An
  // empty std::function would throw when called, hence the test.
  if (ShowDialog) ShowDialog();
  Close();
  platform::Application().Terminate();
}

void TfrmBack::LayOut() {
  (void)VersionBanner(platform::machine::ProgramPath());
  const int width = OuterWidth();
  const int height = OuterHeight();
  lblBackTitle1->SetBounds(lblBackTitle1->Left(), lblBackTitle1->Top(), width - 24,
                           lblBackTitle1->Height());
  lblBackTitle2->SetBounds(lblBackTitle1->Left() + 2, lblBackTitle1->Top() + 2, width - 24,
                           lblBackTitle2->Height());
  // Set while AutoSize is still on, so the size read below is that of the banner. AutoSize then
  // goes off for lblPrgTitle1, which lets its 8 extra pixels of width stand.
  lblPrgTitle1->SetCaption(std::string(kProductBanner));
  lblPrgTitle2->SetCaption(std::string(kProductBanner));
  lblPrgTitle1->SetAutoSize(false);
  const int bannerWidth = lblPrgTitle1->Width() + 8;
  const int bannerHeight = lblPrgTitle1->Height();
  // In a 1024 by 768 window a 200 by 32 text gives a bannerWidth of 208, left 1024 - 208 - 24 =
  // 792 and top 768 - 32 - 48 = 688; the shadow then goes to 794, 690.
  lblPrgTitle1->SetBounds(width - bannerWidth - 24, height - bannerHeight - 48, bannerWidth,
                          bannerHeight);
  lblPrgTitle2->SetBounds(lblPrgTitle1->Left() + 2, lblPrgTitle1->Top() + 2, lblPrgTitle2->Width(),
                          lblPrgTitle2->Height());
  lblPrgTitle1->SetVisible(true);
  lblPrgTitle2->SetVisible(true);
}

}  // namespace setup
