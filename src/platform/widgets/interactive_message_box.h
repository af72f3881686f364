#pragma once
// The message box of an interactive run: a modal Qt box with VB's buttons, icon and default
// button.

#include "platform/runtime/message_box.h"

namespace platform {

class InteractiveAnswerer : public MessageBoxAnswerer {
public:
    int answer(const MessageBoxRequest& request) override;
};

}  // namespace platform
