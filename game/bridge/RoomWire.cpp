/*
 * Turns a Message into the bytes of one frame and back, with a single set of field rules applied
 * in both directions. encode checks the type and fields, then writes the type byte and lets
 * writeFields append the rest; decode bounds the frame, reads the type, lets readFields fill a
 * Message and then applies the same rules. writeFields and readFields must agree on the order and
 * width of the fields, since nothing on the wire names them. No state is kept between calls:
 * numbering, acknowledging and checking the direction of a message are left to the caller.
 */
#include "bridge/RoomWire.h"

#include <string_view>

#include "bridge/WireBytes.h"

namespace roomwire {
namespace {

using wirebytes::Reader;
using wirebytes::Writer;

// The explicit size leaves the alphabet's terminating zero out of the search, so a zero byte does
// not count as a code character.
bool isCodeChar(char c) {
    return std::string_view(kCodeAlphabet, kCodeAlphabetSize).find(c) != std::string_view::npos;
}

// Mirrors the numbers of Type, with 9 to 19 refused. A new type needs its number covered here and
// in sentByGame or sentByServer, and a case in the three switches below.
bool knownType(int t) {
    return (t >= 1 && t <= 8) || (t >= 20 && t <= 28);
}

// What is wrong with the fields of a message, or nullptr.
const char* fieldProblem(const Message& m) {
    // Looks only at the fields the type uses; whatever the others hold is ignored, and writeFields
    // does not send it.
    switch (m.type) {
        case Type::Hello:
            // decode returns before this check for a Hello of another version, so here it stops
            // encode from sending one.
            if (m.version != kProtocolVersion) return "another protocol version";
            return isValidName(m.name) ? nullptr : "bad player name";
        case Type::Create:
        case Type::Random:
        case Type::Leave:
        case Type::Queued:
        case Type::PartnerBack:
            return nullptr;
        case Type::Join:
            return isValidCode(m.code) ? nullptr : "bad room code";
        // Any sequence number passes, 0 included: numbering starts at 1, so 0 says that nothing
        // has been received yet.
        case Type::Resume:
        case Type::Ack:
            return nullptr;
        case Type::Data:
            if (m.seq == 0) return "data numbered 0";
            // The limit is 4091 bytes: one of type, four of sequence number and 4091 of payload
            // fill a 4096-byte frame exactly.
            if (m.payload.empty() || m.payload.size() > kMaxPayload) return "payload size out of range";
            return nullptr;
        case Type::Welcome:
            if (m.version != kProtocolVersion) return "another protocol version";
            if (m.seconds == 0) return "no away window";
            return m.maxPayload >= 1 && m.maxPayload <= kMaxPayload ? nullptr : "payload limit out of range";
        case Type::Room:
            if (!isValidCode(m.code)) return "bad room code";
            return m.role == Role::Host || m.role == Role::Guest ? nullptr : "unknown role";
        case Type::Partner:
            return isValidName(m.name) ? nullptr : "bad partner name";
        case Type::Resumed:
            if (!isValidCode(m.code)) return "bad room code";
            if (m.role != Role::Host && m.role != Role::Guest) return "unknown role";
            // State, name and time must agree: an away partner with 0 seconds left is refused, and
            // so is a present one with time running. readFields stores any byte as the state, so a
            // 3 matches no case and falls through to the last return.
            switch (m.partner) {
                case PartnerState::None:
                    return m.name.empty() && m.seconds == 0 ? nullptr : "a partner that has not joined";
                case PartnerState::Present:
                    return isValidName(m.name) && m.seconds == 0 ? nullptr : "bad partner";
                case PartnerState::Away:
                    return isValidName(m.name) && m.seconds > 0 ? nullptr : "bad away partner";
            }
            return "unknown partner state";
        case Type::PartnerAway:
            return m.seconds > 0 ? nullptr : "no time left";
        case Type::PartnerGone:
            // The range test relies on the reasons being numbered without gaps; one added after
            // Closed must also become the upper bound here. The error codes below work the same
            // way.
            return m.gone >= GoneReason::Left && m.gone <= GoneReason::Closed ? nullptr : "unknown reason";
        case Type::Error:
            return m.error >= ErrorCode::WrongVersion && m.error <= ErrorCode::Unavailable ? nullptr
                                                                                           : "unknown error";
    }
    return "unknown message";
}

// ---- bytes ----

void writeFields(Writer& out, const Message& m) {
    switch (m.type) {
        case Type::Hello:
            out.raw(kMagic, sizeof kMagic);
            out.u16(m.version);
            out.text(m.name);
            return;
        case Type::Join:
            // Copies six bytes without looking at the string's length, so isValidCode must have
            // passed first; encode sees to that through fieldProblem.
            out.raw(m.code.data(), kCodeLength);
            return;
        case Type::Resume:
            out.raw(m.token.data(), kTokenBytes);
            out.u32(m.seq);
            return;
        case Type::Data:
            out.u32(m.seq);
            // The payload carries no length of its own and runs to the end of the frame, so it has
            // to stay the last field.
            out.raw(m.payload.data(), m.payload.size());
            return;
        case Type::Ack:
            out.u32(m.seq);
            return;
        case Type::Welcome:
            out.u16(m.version);
            out.u16(m.seconds);
            out.u16(m.maxPayload);
            return;
        case Type::Room:
            out.raw(m.code.data(), kCodeLength);
            out.raw(m.token.data(), kTokenBytes);
            out.u8(static_cast<int>(m.role));
            return;
        case Type::Partner:
            out.text(m.name);
            return;
        case Type::Resumed:
            out.raw(m.code.data(), kCodeLength);
            out.u8(static_cast<int>(m.role));
            out.u32(m.seq);
            out.u8(static_cast<int>(m.partner));
            out.u16(m.seconds);
            out.text(m.name);
            return;
        case Type::PartnerAway:
            out.u16(m.seconds);
            return;
        case Type::PartnerGone:
            out.u8(static_cast<int>(m.gone));
            return;
        case Type::Error:
            out.u8(static_cast<int>(m.error));
            out.u16(m.value);
            return;
        case Type::Create:
        case Type::Random:
        case Type::Leave:
        case Type::Queued:
        case Type::PartnerBack:
            return;
    }
}

// False means the bytes ran out, the magic differs or a name is longer than kMaxNameBytes; m may
// then be partly filled. Values out of range still give true and are left to fieldProblem.
bool readFields(Reader& in, Message* m) {
    switch (m->type) {
        case Type::Hello: {
            char magic[sizeof kMagic];
            if (!in.raw(magic, sizeof magic) ||
                std::string_view(magic, sizeof magic) != std::string_view(kMagic, sizeof kMagic))
                return false;
            // The name is read only for our own version, because another version may lay out what
            // follows its number differently.
            return in.u16(&m->version) &&
                   (m->version != kProtocolVersion || in.text(&m->name, kMaxNameBytes));
        }
        case Type::Join:
            return in.fixed(&m->code, kCodeLength);
        case Type::Resume:
            return in.raw(m->token.data(), kTokenBytes) && in.u32(&m->seq);
        case Type::Data:
            if (!in.u32(&m->seq)) return false;
            // This cannot fail: a frame of just five bytes gives an empty payload, which
            // fieldProblem then refuses.
            in.rest(&m->payload);
            return true;
        case Type::Ack:
            return in.u32(&m->seq);
        case Type::Welcome:
            return in.u16(&m->version) && in.u16(&m->seconds) && in.u16(&m->maxPayload);
        case Type::Room:
            return in.fixed(&m->code, kCodeLength) && in.raw(m->token.data(), kTokenBytes) &&
                   in.enumerated(&m->role);
        case Type::Partner:
            return in.text(&m->name, kMaxNameBytes);
        case Type::Resumed:
            return in.fixed(&m->code, kCodeLength) && in.enumerated(&m->role) && in.u32(&m->seq) &&
                   in.enumerated(&m->partner) && in.u16(&m->seconds) && in.text(&m->name, kMaxNameBytes);
        case Type::PartnerAway:
            return in.u16(&m->seconds);
        case Type::PartnerGone:
            return in.enumerated(&m->gone);
        case Type::Error:
            return in.enumerated(&m->error) && in.u16(&m->value);
        case Type::Create:
        case Type::Random:
        case Type::Leave:
        case Type::Queued:
        case Type::PartnerBack:
            return true;
    }
    return false;
}

// The remaining fields keep their defaults, which is how hello and welcome come to carry
// kProtocolVersion.
Message of(Type type) {
    Message m;
    m.type = type;
    return m;
}

}  // namespace

bool sentByGame(Type type) {
    const auto t = static_cast<int>(type);
    return t >= 1 && t <= 8;
}

bool sentByServer(Type type) {
    // Data and Ack are named separately because their numbers, 6 and 7, lie in the game's range.
    // decode accepts both directions, so a receiver has to ask these functions itself.
    return type == Type::Data || type == Type::Ack ||
           (static_cast<int>(type) >= 20 && static_cast<int>(type) <= 28);
}

bool isValidName(const std::string& utf8) {
    if (utf8.size() > kMaxNameBytes) return false;
    // The count is -1 for invalid text and 0 for an empty name, and both fail the lower bound.
    // Nine plain letters pass the byte limit of 32 but fail here; eight characters of four bytes
    // each pass both.
    const int chars = wirebytes::utf8Characters(utf8, false);
    return chars >= 1 && chars <= static_cast<int>(kMaxNameChars);
}

// Lower-case letters are refused, so typed text goes through normalizeCode first.
bool isValidCode(const std::string& code) {
    if (code.size() != kCodeLength) return false;
    for (char c : code)
        if (!isCodeChar(c)) return false;
    return true;
}

std::string normalizeCode(const std::string& typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // A seventh character rejects the whole input instead of being cut off. "abc-2d3" gives
        // "ABC2D3", while "abc-123" gives an empty string because 1 is not in the alphabet.
        if (!isCodeChar(c) || code.size() == kCodeLength) return {};
        code.push_back(c);
    }
    return code.size() == kCodeLength ? code : std::string();
}

// The builders check nothing; a bad value shows up only when encode refuses the message.
Message hello(const std::string& name) {
    Message m = of(Type::Hello);
    m.name = name;
    return m;
}
Message create() {
    return of(Type::Create);
}
Message join(const std::string& code) {
    Message m = of(Type::Join);
    m.code = code;
    return m;
}
Message random() {
    return of(Type::Random);
}
Message resume(const Token& token, std::uint32_t lastReceived) {
    Message m = of(Type::Resume);
    m.token = token;
    m.seq = lastReceived;
    return m;
}
Message leave() {
    return of(Type::Leave);
}
Message data(std::uint32_t seq, std::vector<std::uint8_t> payload) {
    Message m = of(Type::Data);
    m.seq = seq;
    m.payload = std::move(payload);
    return m;
}
Message ack(std::uint32_t seq) {
    Message m = of(Type::Ack);
    m.seq = seq;
    return m;
}
Message welcome(std::uint16_t awaySeconds, std::uint16_t maxPayload) {
    Message m = of(Type::Welcome);
    m.seconds = awaySeconds;
    m.maxPayload = maxPayload;
    return m;
}
Message room(const std::string& code, const Token& token, Role role) {
    Message m = of(Type::Room);
    m.code = code;
    m.token = token;
    m.role = role;
    return m;
}
Message queued() {
    return of(Type::Queued);
}
Message partner(const std::string& name) {
    Message m = of(Type::Partner);
    m.name = name;
    return m;
}
// The time and name must suit the state, for example 0 and an empty name with None, or encode
// returns no bytes.
Message resumed(const std::string& code, Role role, std::uint32_t lastReceived, PartnerState state,
                std::uint16_t secondsLeft, const std::string& partnerName) {
    Message m = of(Type::Resumed);
    m.code = code;
    m.role = role;
    m.seq = lastReceived;
    m.partner = state;
    m.seconds = secondsLeft;
    m.name = partnerName;
    return m;
}
Message partnerAway(std::uint16_t secondsLeft) {
    Message m = of(Type::PartnerAway);
    m.seconds = secondsLeft;
    return m;
}
Message partnerBack() {
    return of(Type::PartnerBack);
}
Message partnerGone(GoneReason reason) {
    Message m = of(Type::PartnerGone);
    m.gone = reason;
    return m;
}
Message error(ErrorCode code, std::uint16_t value) {
    Message m = of(Type::Error);
    m.error = code;
    m.value = value;
    return m;
}

std::vector<std::uint8_t> encode(const Message& message, std::string* problem) {
    // The type is tested first, so a number outside the enumeration gets a reason before any field
    // is looked at.
    if (const char* p =
            knownType(static_cast<int>(message.type)) ? fieldProblem(message) : "unknown message") {
        if (problem) *problem = p;
        return {};
    }
    Writer out;
    out.u8(static_cast<int>(message.type));
    writeFields(out, message);
    // Clears a reason left from an earlier call, so a caller can reuse the same string.
    if (problem) problem->clear();
    return out.take();
}

Decoded decode(const std::uint8_t* data, std::size_t size) {
    Decoded result;
    // On every refusal except a foreign Hello, the message keeps its defaults and so looks like an
    // Ack; check ok() before using it.
    if (size == 0) {
        result.problem = "empty frame";
        return result;
    }
    if (size > kMaxFrame) {
        result.problem = "frame too long";
        return result;
    }
    Reader in(data, size);
    int type;
    // The result can be ignored, as the frame holds at least one byte here.
    in.u8(&type);
    if (!knownType(static_cast<int>(type))) {
        result.problem = "unknown message";
        return result;
    }
    Message m = of(static_cast<Type>(type));
    if (!readFields(in, &m)) {
        result.problem = "truncated or malformed message";
        return result;
    }
    // Must come before the check for leftover bytes, since the name of such a Hello is still
    // unread. The problem is set too, so ok() is false and a caller that wants to answer with its
    // own version has to test wrongVersion.
    if (m.type == Type::Hello && m.version != kProtocolVersion) {
        result.message = m;
        result.wrongVersion = true;
        result.problem = "another protocol version";
        return result;
    }
    // Data never stops here, because its payload takes everything that is left.
    if (!in.atEnd()) {
        result.problem = "bytes after the message";
        return result;
    }
    if (const char* p = fieldProblem(m)) {
        result.problem = p;
        return result;
    }
    result.message = std::move(m);
    return result;
}

}  // namespace roomwire
