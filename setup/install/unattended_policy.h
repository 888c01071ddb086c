#pragma once
// The answers of a run that nobody watches (SETUP.EXE /S or /PASSIVE). A "no" from the policy
// that ends the run ends it as a failure, not as the user's cancel.

#include "setup/install/question.h"

namespace setup {

Answer PolicyAnswer(QuestionKind kind);

}  // namespace setup
