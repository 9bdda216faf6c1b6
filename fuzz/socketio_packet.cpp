// One WebSocket text frame from the session service, as the client reads it.
#include "FuzzInput.h"
#include "platform/engine/JsonReader.h"
#include "platform/net/SocketIoPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quietLog;
    using mk::SocketIoPacket;
    std::string error;
    auto split = SocketIoPacket::splitFrame(fuzz::text(data, size), &error);
    if (!split) return 0;
    auto [type, payload] = *split;
    if (type == mk::EngineIoType::Open) {
        if (auto open = SocketIoPacket::parseOpen(payload, &error))
            fuzz::check(open->pingInterval > 0 && open->pingTimeout > 0 && open->maxPayload >= 0,
                        "open packet times");
        return 0;
    }
    if (type != mk::EngineIoType::Message) return 0;
    auto packet = SocketIoPacket::decode(payload, &error);
    if (!packet) return 0;
    // What was read writes back as JSON that reads the same.
    std::string dumped = packet->data.dump();
    auto again = mk::JsonReader::parse(dumped, error);
    fuzz::check(packet->data.is_null() ? true : again && *again == packet->data, "payload round trip");
    if (auto event = packet->event(&error)) (void)SocketIoPacket::eventFrame(event->first, event->second);
    return 0;
}
