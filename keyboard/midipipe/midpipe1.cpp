// The pipe chain and the note creator.

#include "keyboard/midipipe/midpipe1.h"

#include "keyboard/midipipe/midpipP1.h"

namespace midipipe {

using platform::ClassInfo;
using platform::PropInfo;
using platform::TypeInfo;
using platform::TypeKind;

namespace {

// These limits become the role range when an adaptor is named, so a role bound to Ch starts with
// 1..16 and SetValue refuses 0 before the setter's cast narrows it.
const TypeInfo kTgMpChannel{"TgMpChannel", TypeKind::Integer, 1, 16};
const TypeInfo kTgMpByte{"TgMpByte", TypeKind::Integer, 0, 127};
const TypeInfo kTgMpVelByte{"TgMpVelByte", TypeKind::Integer, 1, 127};
const TypeInfo kTgMpReceivable{"TgMpReceivable", TypeKind::Class, 0, 0};

const PropInfo kPipeProps[] = {
    {"caption", &platform::types::Caption, nullptr, nullptr},
};

const PropInfo kSourceProps[] = {
    {"Receiver", &kTgMpReceivable, nullptr, nullptr},
};

const PropInfo kCreatorChEvProps[] = {
    {"Ch", &kTgMpChannel,
     [](const TComponent& c) -> std::int32_t {
       return static_cast<const TgMpCreatorChEv&>(c).Ch();
     },
     [](TComponent& c, std::int32_t v) {
       static_cast<TgMpCreatorChEv&>(c).SetCh(static_cast<TgMpChannel>(v));
     }},
};

const PropInfo kCreateNoteProps[] = {
    {"NN", &kTgMpByte,
     [](const TComponent& c) -> std::int32_t { return static_cast<const TgMpCreateNote&>(c).NN(); },
     [](TComponent& c, std::int32_t v) {
       static_cast<TgMpCreateNote&>(c).SetNN(static_cast<TgMpByte>(v));
     }},
    {"Vel", &kTgMpVelByte,
     [](const TComponent& c) -> std::int32_t {
       return static_cast<const TgMpCreateNote&>(c).Vel();
     },
     [](TComponent& c, std::int32_t v) {
       static_cast<TgMpCreateNote&>(c).SetVel(static_cast<TgMpVelByte>(v));
     }},
};

const char kLoopError[] = "Receiverが循環接続してしまいます";

}  // namespace

// ---- TgMidiPipe ----

const ClassInfo TgMidiPipe::classInfo{"TgMidiPipe", &platform::TCustomLabel::classInfo, kPipeProps};

TgMidiPipe::TgMidiPipe(TComponent* owner) : platform::TCustomLabel(owner) { SetShowHint(true); }

void TgMidiPipe::SendShortMsg(std::uint32_t msg) {
  if (receiver_ != nullptr) receiver_->ReceiveShortMsg(this, msg);
}

bool TgMidiPipe::ChainContains(const TgMidiPipe* pipe) const {
  // A pipe counts as part of its own chain, so linking a pipe to itself is refused too. The
  // recursion ends at the pipe without a receiver, which exists because SetReceiver never lets a
  // loop form.
  if (pipe == this) return true;
  if (receiver_ == nullptr) return false;
  return receiver_->ChainContains(pipe);
}

void TgMidiPipe::SetReceiver(TgMpReceivable* receiver) {
  // With A → B → C, linking C to A asks A whether its chain contains C; the walk A, B, C finds it
  // and throws before receiver_ changes.
  if (receiver != nullptr && receiver->ChainContains(this)) throw EgMpError(kLoopError);
  receiver_ = receiver;
  SetHint(receiver != nullptr ? "-> " + receiver->Name() : "dead end");
}

void TgMidiPipe::Notification(TComponent* component, platform::TOperation operation) {
  platform::TCustomLabel::Notification(component, operation);
  if (operation == platform::TOperation::opRemove && receiver_ != nullptr &&
      component == static_cast<TComponent*>(receiver_)) {
    // Going through SetReceiver rather than clearing the pointer also turns the hint to "dead
    // end".
    SetReceiver(nullptr);
  }
}

// ---- sources ----

const ClassInfo TgMpSource::classInfo{"TgMpSource", &TgMidiPipe::classInfo, kSourceProps};

// The parent is TgMpSource because TgMpCreatorSource, the direct base, has no class information of
// its own.
const ClassInfo TgMpCreatorChEv::classInfo{"TgMpCreatorChEv", &TgMpSource::classInfo,
                                           kCreatorChEvProps};

TgMpCreatorChEv::TgMpCreatorChEv(TComponent* owner) : TgMpCreatorSource(owner) {}

void TgMpCreatorChEv::DefineRoles() {
  // The base runs first, so the roles of a note creator are made in the order Ch, NN, Vel. Each
  // adaptor is owned by this component, which is why the pointer from new is not kept.
  TgMpCreatorSource::DefineRoles();
  (new TgMpPropertyAdaptor(this))->SetRoleName("Ch");
}

const ClassInfo TgMpCreateNote::classInfo{"TgMpCreateNote", &TgMpCreatorChEv::classInfo,
                                          kCreateNoteProps};

TgMpCreateNote::TgMpCreateNote(TComponent* owner) : TgMpCreatorChEv(owner) {
  // The call belongs in this constructor: only now does Rtti() return the class information that
  // publishes NN and Vel. From a base constructor neither this override nor those properties would
  // be reached.
  DefineRoles();
  SetCh(1);
  SetVel(100);
  SetNN(60);
}

void TgMpCreateNote::DefineRoles() {
  TgMpCreatorChEv::DefineRoles();
  (new TgMpPropertyAdaptor(this))->SetRoleName("NN");
  (new TgMpPropertyAdaptor(this))->SetRoleName("Vel");
}

void TgMpCreateNote::NoteOn() {
  // With the defaults Ch 1, NN 60 and Vel 100 the bytes are 0x90, 0x3C and 0x64, packed as
  // 0x00643C90.
  SendShortMsg(PackShortMsg(NoteOnStatus(Ch()), WireData(nn_), WireData(vel_)));
}

// Ch and NN are read at the time of this call. If either changes after NoteOn, the release names
// another note and the first one keeps sounding.
void TgMpCreateNote::NoteOff() { SendShortMsg(PackShortMsg(NoteOnStatus(Ch()), WireData(nn_), 0)); }

}  // namespace midipipe
