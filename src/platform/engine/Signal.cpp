/*
 * Keeps Engine.h out of the signal header by forwarding guarded calls to Engine::guard.
 */
#include "platform/engine/Signal.h"

#include "platform/engine/Engine.h"

namespace mk::detail {

void guardedCall(const std::string& label, const std::function<void()>& fn) {
    Engine::guard(label, fn);
}

} // namespace mk::detail
