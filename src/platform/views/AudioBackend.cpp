/*
 * Keeps the process's one audio backend in a function-local static, created on first use and never
 * left null after either call, so callers always get a reference.
 */
#include "platform/views/AudioBackend.h"

#include "platform/views/NullAudioBackend.h"

namespace mk {

namespace {
std::unique_ptr<AudioBackend>& slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
} // namespace

AudioBackend& AudioBackend::current() {
    auto& b = slot();
    if (!b) b = std::make_unique<NullAudioBackend>();
    return *b;
}

AudioBackend& AudioBackend::setCurrent(std::unique_ptr<AudioBackend> backend) {
    // Destroys the previous backend, so references to it end here.
    slot() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    return *slot();
}

} // namespace mk
