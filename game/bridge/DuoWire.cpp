/*
 * Builds, checks and converts the messages two players' games exchange, as one type byte followed
 * by that type's fields. The builders only fill in a Message; encode() checks it with
 * fieldProblem() and writes it. decode() goes the other way: it checks the type, reads the fields
 * with readFields(), then applies the same fieldProblem(), so both sides are held to one set of
 * rules. A new or changed type has to be kept in step in fieldProblem(), readFields(),
 * isKnownType() and encode().
 */
#include "bridge/DuoWire.h"

#include <string_view>

#include "bridge/WireBytes.h"
#include "core/WordDictionary.h"
#include "numbers/NumberDraw.h"

namespace duowire {
namespace {

using wirebytes::Reader;
using wirebytes::utf8Characters;
using wirebytes::Writer;

constexpr std::string_view kVowels = "aeiouy";  // as the letter bag has them

bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
}

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

bool isRoundLength(int v) {
    return v == 12 || v == 8 || v == 4;
}

// Kind 2 asks for a vowel and kind 1 for a consonant; any other kind fails. 'y' is in the vowel
// list, so it passes only as kind 2.
bool isLetterOfKind(char c, int kind) {
    if (!isLetter(c)) return false;
    const bool vowel = kVowels.find(c) != std::string_view::npos;
    return kind == 2 ? vowel : kind == 1 && !vowel;
}

// The place in the array fixes the range: v[0] is a round length, v[1], v[4] and v[6] go from 0 to
// 2, v[2] up to kMaxGames, and v[3] and v[5] up to kMaxScore.
bool isValidGameInfo(const std::array<int, 7>& v) {
    return isRoundLength(v[0]) && inRange(v[1], 0, 2) && inRange(v[2], 0, kMaxGames) &&
           inRange(v[3], 0, kMaxScore) && inRange(v[4], 0, 2) && inRange(v[5], 0, kMaxScore) &&
           inRange(v[6], 0, 2);
}

// What is wrong with the fields of a message, or nullptr.
const char* fieldProblem(const Message& m) {
    // There is no default case; a type outside the enum falls through to the last return and is
    // refused there.
    switch (m.type) {
        case Type::Hello:
            if (m.protocol != kProtocolVersion) return "another protocol version";
            if (m.gameVersion.size() > kMaxVersionBytes || utf8Characters(m.gameVersion, false) < 0)
                return "bad game version";
            if (!isValidName(m.text)) return "bad player name";
            return nullptr;
        case Type::Refuse:
            return m.value == static_cast<int>(RefuseReason::Busy) ||
                           m.value == static_cast<int>(RefuseReason::NotSearching)
                       ? nullptr
                       : "unknown refusal";
        case Type::UserInfo:
            if (!isValidName(m.text)) return "bad player name";
            return inRange(m.value, 1, 20) ? nullptr : "avatar out of range";
        case Type::GameInfo:
            return isValidGameInfo(m.values) ? nullptr : "match values out of range";
        case Type::RoundLength:
            return isRoundLength(m.value) ? nullptr : "round length out of range";
        case Type::ReadyGoNext:
            return nullptr;
        case Type::ChiffresData: {
            for (int i = 0; i < 3; ++i)
                if (!inRange(m.values[i], 0, 9)) return "digit out of range";
            // The three digits are checked first because the target is made from them; target and
            // plates are then judged together, and an empty problem text means a possible draw.
            const int target = NumberDraw::targetFromDigits({m.values[0], m.values[1], m.values[2]});
            return NumberDraw::drawProblem(target, m.numbers).empty() ? nullptr : "not a draw of the plates";
        }
        case Type::ChiffresBestResult:
            if (!inRange(m.value, 0, kMaxValue)) return "value out of range";
            return isValidCalculation(m.calculation) ? nullptr : "bad calculation text";
        case Type::ChiffresUserResult:
            return inRange(m.value, 0, kMaxValue) ? nullptr : "value out of range";
        case Type::Letter:
            return m.text.size() == 1 && isLetterOfKind(m.text[0], m.value) ? nullptr : "bad letter";
        case Type::LongestWord:
        case Type::UserWord:
            return isValidWord(m.text) ? nullptr : "bad word";
        case Type::Answer:
            return nullptr;
    }
    return "unknown message";
}

// ---- bytes ----

bool readFields(Reader& in, Message* m) {
    // The order of reads here must match the order of writes in encode(). False means that a field
    // could not be read; whether its value makes sense is left to fieldProblem().
    switch (m->type) {
        case Type::Hello: {
            char magic[4];
            for (char& c : magic) {
                int b;
                if (!in.u8(&b)) return false;
                c = static_cast<char>(b);
            }
            if (std::string_view(magic, 4) != std::string_view(kMagic, 4)) return false;
            unsigned protocol;
            if (!in.u16(&protocol)) return false;
            m->protocol = static_cast<std::uint16_t>(protocol);
            // Another version may lay out the rest differently: it is refused by its number alone.
            if (m->protocol != kProtocolVersion) return true;
            // The name's limit is in bytes here, four for each character, the most UTF-8 needs.
            // isValidName() later counts the characters themselves.
            return in.text(&m->gameVersion, kMaxVersionBytes) && in.u64(&m->token) &&
                   in.text(&m->text, kMaxNameChars * 4);
        }
        case Type::Refuse:
        case Type::RoundLength:
        case Type::Letter:
            // Three types share the one-byte value: Letter has its text before it, RoundLength has
            // a flag after it, and Refuse has nothing else.
            if (m->type == Type::Letter && !in.text(&m->text, 1)) return false;
            if (!in.u8(&m->value)) return false;
            return m->type != Type::RoundLength || in.boolean(&m->flag);
        case Type::UserInfo:
            return in.text(&m->text, kMaxNameChars * 4) && in.u8(&m->value);
        case Type::GameInfo:
            // Written by encode() as unsigned 32-bit values. A packet can still hold a negative
            // number, which fieldProblem() refuses.
            for (int& v : m->values)
                if (!in.i32(&v)) return false;
            return true;
        case Type::ReadyGoNext:
            return true;
        case Type::ChiffresData:
            for (int i = 0; i < 3; ++i)
                if (!in.u8(&m->values[i])) return false;
            for (int& n : m->numbers)
                if (!in.u8(&n)) return false;
            return true;
        case Type::ChiffresBestResult:
            return in.i32(&m->value) && in.text(&m->calculation, kMaxCalcBytes);
        case Type::ChiffresUserResult:
            return in.i32(&m->value);
        case Type::LongestWord:
            return in.text(&m->text, kMaxWordBytes);
        case Type::UserWord:
            return in.text(&m->text, kMaxWordBytes) && in.boolean(&m->flag);
        case Type::Answer:
            return in.boolean(&m->flag);
    }
    return false;
}

// Two runs of numbers are accepted, each with both ends. decode() asks this before casting the
// byte to Type; a type added after Answer would be refused until the upper end moves.
bool isKnownType(int t) {
    return (t >= static_cast<int>(Type::Hello) && t <= static_cast<int>(Type::Refuse)) ||
           (t >= static_cast<int>(Type::UserInfo) && t <= static_cast<int>(Type::Answer));
}

}  // namespace

// ---- single fields ----

bool isValidName(const std::string& utf8) {
    const int n = utf8Characters(utf8, false);
    // The limit is on characters, so "É" counts once though it takes two bytes. Testing n >= 1
    // first keeps a negative n, the mark of bad text, from becoming a huge size_t in the cast.
    return n >= 1 && static_cast<std::size_t>(n) <= kMaxNameChars;
}

bool isValidWord(const std::string& word) {
    // The byte limit applies to the word as sent, the letter limit below to its converted form.
    // Only that form has to be plain a to z, so accents that the conversion folds away are
    // allowed.
    if (word.size() > kMaxWordBytes || utf8Characters(word, false) < 0) return false;
    const std::string folded = WordDictionary::convertWord(word);
    if (folded.size() > kMaxWordLetters) return false;
    for (char c : folded)
        if (!isLetter(c)) return false;
    return true;
}

bool isValidCalculation(const std::string& text) {
    return text.size() <= kMaxCalcBytes && utf8Characters(text, true) >= 0;
}

bool isPlateDraw(const std::array<int, 6>& numbers) {
    // drawProblem() wants a target as well; the lowest one stands in, since only the six numbers
    // are in question here.
    return NumberDraw::drawProblem(NumberDraw::kMinTarget, numbers).empty();
}

// ---- builders ----

Message hello(const std::string& gameVersion, std::uint64_t token, const std::string& name) {
    // The protocol is not set here, so it comes from Message's own default, which must equal
    // kProtocolVersion or encode() refuses every hello. Like the other builders, this one checks
    // nothing itself.
    Message m;
    m.type = Type::Hello;
    m.gameVersion = gameVersion;
    m.token = token;
    m.text = name;
    return m;
}

Message refuse(RefuseReason reason) {
    Message m;
    m.type = Type::Refuse;
    m.value = static_cast<int>(reason);
    return m;
}

Message userInfo(const std::string& name, int avatar) {
    Message m;
    m.type = Type::UserInfo;
    m.text = name;
    m.value = avatar;
    return m;
}

Message gameInfo(const std::array<int, 7>& values) {
    Message m;
    m.type = Type::GameInfo;
    m.values = values;
    return m;
}

Message roundLength(int length, bool final) {
    Message m;
    m.type = Type::RoundLength;
    m.value = length;
    m.flag = final;
    return m;
}

Message readyGoNext() {
    // Works only as long as ReadyGoNext is the type a new Message starts with; changing that
    // default would silently change this message.
    return Message{};
}

Message chiffresData(int hundreds, int tens, int units, const std::array<int, 6>& numbers) {
    Message m;
    m.type = Type::ChiffresData;
    // The remaining four values become 0 and are not sent: encode() writes just the first three
    // for this type.
    m.values = {hundreds, tens, units};
    m.numbers = numbers;
    return m;
}

Message chiffresBestResult(int value, const std::string& calculation) {
    Message m;
    m.type = Type::ChiffresBestResult;
    m.value = value;
    m.calculation = calculation;
    return m;
}

Message chiffresUserResult(int value) {
    Message m;
    m.type = Type::ChiffresUserResult;
    m.value = value;
    return m;
}

Message letter(char letter, int kind) {
    Message m;
    m.type = Type::Letter;
    // Not put in lower case, unlike the words: a capital letter built here is refused by encode().
    m.text = std::string(1, letter);
    m.value = kind;
    return m;
}

// Changes only ASCII capitals. The bytes of an accented letter in UTF-8 are all 0x80 or above, so
// they pass through whole and "É" stays "É".
std::string wireWord(const std::string& word) {
    std::string lower = word;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

Message longestWord(const std::string& word) {
    Message m;
    m.type = Type::LongestWord;
    m.text = wireWord(word);
    return m;
}

Message userWord(const std::string& word, bool valid) {
    Message m;
    m.type = Type::UserWord;
    m.text = wireWord(word);
    m.flag = valid;
    return m;
}

std::string deviceMark(std::uint64_t token) {
    // Every bit of the token counts: two tokens that differ anywhere rarely share a mark.
    std::uint64_t folded = token;
    // The two folds bring the high bits down into the low 16. A token with only bit 48 set has it
    // copied to bit 16, then to bit 0, and gets the mark "0001".
    folded ^= folded >> 32;
    folded ^= folded >> 16;
    // The remainder has at most four digits, so the padding count below cannot go under zero: 42
    // becomes "0042".
    std::string mark = std::to_string((folded & 0xFFFF) % 10000);
    return std::string(4 - mark.size(), '0') + mark;
}

Message answer(bool yes) {
    Message m;
    m.type = Type::Answer;
    m.flag = yes;
    return m;
}

// ---- packets ----

std::vector<std::uint8_t> encode(const Message& m, std::string* error) {
    // Nothing is written for a message that fails its check. A good packet holds at least the type
    // byte, so an empty result always means refusal; `error` may be null when the reason is not
    // wanted.
    if (const char* problem = fieldProblem(m)) {
        if (error) *error = problem;
        return {};
    }
    Writer out;
    out.u8(static_cast<int>(m.type));
    switch (m.type) {
        case Type::Hello:
            // The mark and then the protocol come before everything else, so that a reader of
            // another version can get as far as the number it needs to refuse.
            for (char c : kMagic) out.u8(c);
            out.u16(m.protocol);
            out.text(m.gameVersion);
            out.u64(m.token);
            out.text(m.text);
            break;
        case Type::Refuse:
            out.u8(m.value);
            break;
        case Type::UserInfo:
            out.text(m.text);
            out.u8(m.value);
            break;
        case Type::GameInfo:
            // The casts lose nothing: fieldProblem() has already refused negative values.
            for (int v : m.values) out.u32(static_cast<std::uint32_t>(v));
            break;
        case Type::RoundLength:
            out.u8(m.value);
            out.u8(m.flag);
            break;
        case Type::ReadyGoNext:
            break;
        case Type::ChiffresData:
            for (int i = 0; i < 3; ++i) out.u8(m.values[i]);
            for (int n : m.numbers) out.u8(n);
            break;
        case Type::ChiffresBestResult:
            out.u32(static_cast<std::uint32_t>(m.value));
            out.text(m.calculation);
            break;
        case Type::ChiffresUserResult:
            out.u32(static_cast<std::uint32_t>(m.value));
            break;
        case Type::Letter:
            out.text(m.text);
            out.u8(m.value);
            break;
        case Type::LongestWord:
            out.text(m.text);
            break;
        case Type::UserWord:
            out.text(m.text);
            out.u8(m.flag);
            break;
        case Type::Answer:
            out.u8(m.flag);
            break;
    }
    return out.take();
}

// Success is an empty `error`. When it is set, the message may be partly filled and must not be
// used.
Decoded decode(const std::uint8_t* data, std::size_t size) {
    Decoded d;
    if (!data || size == 0) {
        d.error = "empty packet";
        return d;
    }
    if (size > kMaxPacket) {
        d.error = "packet too long";
        return d;
    }
    Reader in(data, size);
    int type = 0;
    // The result needs no check, since the size is known to be at least one byte.
    in.u8(&type);
    if (!isKnownType(type)) {
        d.error = "unknown message type " + std::to_string(type);
        return d;
    }
    d.message.type = static_cast<Type>(type);
    if (!readFields(in, &d.message)) {
        d.error = "malformed message";
        return d;
    }
    // Has to come before the test for trailing bytes: readFields() stops after a foreign version
    // number, and the unread rest would otherwise be reported as the fault.
    if (d.message.type == Type::Hello && d.message.protocol != kProtocolVersion) {
        d.error = "another protocol version (" + std::to_string(d.message.protocol) + ")";
        return d;
    }
    // A packet must hold exactly one message; extra bytes refuse it even when all its fields were
    // read well.
    if (!in.atEnd()) {
        d.error = "trailing bytes";
        return d;
    }
    // Reading proves only the layout. This last step catches values out of range, such as an
    // avatar of 21 or a round length of 5.
    if (const char* problem = fieldProblem(d.message)) d.error = problem;
    return d;
}

}  // namespace duowire
