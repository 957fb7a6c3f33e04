// The connected duo's message decoder, on any packet: what it accepts is
// exactly the encoding of the message it reads back (every field in range,
// nothing left over), and the record it fills holds only values in range.
#include "FuzzSupport.h"
#include "bridge/DuoWire.h"
#include "bridge/MultipeerConnectivityInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const duowire::Decoded d = duowire::decode(data, size);
    if (!d.ok()) {
        FUZZ_CHECK(!d.error.empty(), "a refusal without its reason");
        return 0;
    }
    std::string problem;
    const std::vector<std::uint8_t> again = duowire::encode(d.message, &problem);
    FUZZ_CHECK(again == std::vector<std::uint8_t>(data, data + size),
               "accepted bytes that are not a message's own: " + problem);

    MultipeerConnectivityInterface* record = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    record->clearRecord();
    record->receive(d.message);
    FUZZ_CHECK(record->peerAvatar >= 0 && record->peerAvatar <= 20, std::to_string(record->peerAvatar));
    FUZZ_CHECK(duowire::isValidName(record->peerName) || record->peerName.empty(), record->peerName);
    FUZZ_CHECK(record->letterKind >= 0 && record->letterKind <= 2, std::to_string(record->letterKind));
    for (int digit : record->digits) FUZZ_CHECK(digit >= 0 && digit <= 9, std::to_string(digit));
    for (int n : record->numbers) FUZZ_CHECK(n >= 0 && n <= 100, std::to_string(n));
    FUZZ_CHECK(duowire::isValidWord(duowire::wireWord(record->peerWord)) &&
                   duowire::isValidWord(record->longestWord),
               record->peerWord);
    return 0;
}
