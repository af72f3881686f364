/*
 * Raises a ScriptError carrying the number and the runtime's text for it.
 */
#include "jsonscript/script_error.h"

#include "platform/runtime/vb_error.h"

namespace jsonscript {

void Raise(int number)
{
    throw ScriptError(number, vb::RuntimeErrorText(number));
}

}  // namespace jsonscript
