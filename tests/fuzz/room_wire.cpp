// The room protocol's decoder (the server reads it from anyone who connects),
// on any frame: what it accepts is exactly the encoding of the message it
// reads back, and a refusal always has its reason.
#include "FuzzSupport.h"
#include "bridge/RoomWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const roomwire::Decoded d = roomwire::decode(data, size);
    if (!d.ok()) {
        FUZZ_CHECK(!d.problem.empty(), "a refusal without its reason");
        FUZZ_CHECK(!d.wrongVersion || d.message.version != roomwire::kProtocolVersion,
                   "a wrong version that is ours");
        return 0;
    }
    std::string problem;
    const std::vector<std::uint8_t> again = roomwire::encode(d.message, &problem);
    FUZZ_CHECK(again == std::vector<std::uint8_t>(data, data + size),
               "accepted bytes that are not a message's own: " + problem);
    FUZZ_CHECK(roomwire::sentByGame(d.message.type) || roomwire::sentByServer(d.message.type),
               "a message of nobody");
    return 0;
}
