/*
 * Lists the machine's MIDI output devices in a drop-down and passes the chosen one on to a linked
 * drain. Loaded refreshes the list through FillDevList, which also sets devNOffset_, and GetDevN
 * adds that offset to the selected row to get a device number. Rows and offset belong together, so
 * code that changes one must change the other. A new selection runs through Change into the
 * drain's SetDevN.
 */
#include "keyboard/midipipe/midpipC1.h"

namespace midipipe {

using platform::ClassInfo;
using platform::PropInfo;

namespace {

// The cast turns 0x80000000 into the lowest signed 32-bit value, so the minimum lies below the
// maximum and every 32-bit colour value fits.
const platform::TypeInfo kTColor{"TColor", platform::TypeKind::Integer,
                                 static_cast<std::int32_t>(0x80000000), 0x7FFFFFFF};
const platform::TypeInfo kTFont{"TFont", platform::TypeKind::Class, 0, 0};
const platform::TypeInfo kTgMpdMidiOut{"TgMpdMidiOut", platform::TypeKind::Class, 0, 0};

// Entries with two null pointers have no integer accessors. The other accessors cast without a
// check, so they must be given an instance of the class that publishes the property.
const PropInfo kCustomPortComboProps[] = {
    {"OnChange", &platform::types::NotifyEvent, nullptr, nullptr},
    {"font", &kTFont, nullptr, nullptr},
    {"parentfont", &platform::types::Boolean,
     [](const platform::TComponent& c) -> std::int32_t {
       return static_cast<const platform::TControl&>(c).ParentFont();
     },
     [](platform::TComponent& c, std::int32_t v) {
       static_cast<platform::TControl&>(c).SetParentFont(v != 0);
     }},
    {"showhint", &platform::types::Boolean,
     [](const platform::TComponent& c) -> std::int32_t {
       return static_cast<const platform::TControl&>(c).ShowHint();
     },
     [](platform::TComponent& c, std::int32_t v) {
       static_cast<platform::TControl&>(c).SetShowHint(v != 0);
     }},
    {"parentshowhint", &platform::types::Boolean,
     [](const platform::TComponent& c) -> std::int32_t {
       return static_cast<const platform::TControl&>(c).ParentShowHint();
     },
     [](platform::TComponent& c, std::int32_t v) {
       static_cast<platform::TControl&>(c).SetParentShowHint(v != 0);
     }},
    {"color", &kTColor,
     [](const platform::TComponent& c) {
       return static_cast<const platform::TControl&>(c).Color();
     },
     [](platform::TComponent& c, std::int32_t v) {
       static_cast<platform::TControl&>(c).SetColor(v);
     }},
    {"DevN", &platform::types::Integer,
     [](const platform::TComponent& c) {
       return static_cast<const TgMpCustomPortCombo&>(c).GetDevN();
     },
     [](platform::TComponent& c, std::int32_t v) {
       static_cast<TgMpCustomPortCombo&>(c).SetDevN(v);
     }},
};

const PropInfo kOutPortComboProps[] = {
    {"MidiOut", &kTgMpdMidiOut, nullptr, nullptr},
};

// Device numbers reach the platform as 16-bit identifiers; 0xFFFF is the mapper.
constexpr std::int32_t kLastDeviceId = 0xFFFE;

}  // namespace

// ---- TgMpCustomPortCombo ----

const ClassInfo TgMpCustomPortCombo::classInfo{
    "TgMpCustomPortCombo", &platform::TCustomComboBox::classInfo, kCustomPortComboProps};

TgMpCustomPortCombo::TgMpCustomPortCombo(platform::TComponent* owner)
    : platform::TCustomComboBox(owner) {}

void TgMpCustomPortCombo::SetDevN(std::int32_t /*value*/) {}

std::int32_t TgMpCustomPortCombo::GetDevN() const {
  // An empty list or no selection gives 0, the same number as the first real device.
  if (Items().empty() || ItemIndex() < 0) return 0;
  // With the mapper listed the offset is −1, so row 0 gives −1 and row 2 gives 1; without it, row
  // 0 gives 0.
  return ItemIndex() + devNOffset_;
}

void TgMpCustomPortCombo::RefreshDevList() {
  // FillDevList only appends, so the old rows must go first or each refresh would repeat them.
  ClearItems();
  FillDevList();
}

void TgMpCustomPortCombo::Loaded() {
  platform::TCustomComboBox::Loaded();
  SetStyle(platform::TComboBoxStyle::csDropDownList);
  RefreshDevList();
}

// ---- TgMpOutPortCombo ----

const ClassInfo TgMpOutPortCombo::classInfo{"TgMpOutPortCombo", &TgMpCustomPortCombo::classInfo,
                                            kOutPortComboProps};

TgMpOutPortCombo::TgMpOutPortCombo(platform::TComponent* owner) : TgMpCustomPortCombo(owner) {}

std::string TgMpOutPortCombo::GetDevName(std::int32_t devN) const {
  std::string name;
  // A failed query becomes an empty string, which FillDevList takes as the end of the devices.
  return QueryMidiOutName(devN, name) ? name : std::string();
}

void TgMpOutPortCombo::FillDevList() {
  devNOffset_ = 0;
  // Number −1 asks for the mapper. The offset moves to −1 only if its row is really added.
  std::string name = GetDevName(-1);
  if (!name.empty()) {
    AddItem(name);
    devNOffset_ = -1;
  }
  // Numbers are tried upwards from 0 until one has no name. The bound stops short of 0xFFFF, which
  // would name the mapper again.
  for (std::int32_t i = 0; i <= kLastDeviceId; ++i) {
    name = GetDevName(i);
    if (name.empty()) break;
    AddItem(name);
  }
}

void TgMpOutPortCombo::Change() {
  TgMpCustomPortCombo::Change();
  // The drain throws EgMpError for a number outside −1..15 or unknown to the platform, and the
  // exception leaves through this method.
  if (midiOut_ != nullptr) midiOut_->SetDevN(GetDevN());
}

void TgMpOutPortCombo::Notification(platform::TComponent* component,
                                    platform::TOperation operation) {
  TgMpCustomPortCombo::Notification(component, operation);
  // Forgetting a drain that is being removed keeps Change from calling into a destroyed object.
  if (operation == platform::TOperation::opRemove &&
      component == static_cast<platform::TComponent*>(midiOut_)) {
    midiOut_ = nullptr;
  }
}

}  // namespace midipipe
