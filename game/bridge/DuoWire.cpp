#include "bridge/DuoWire.h"

#include <string_view>

#include "core/WordDictionary.h"
#include "numbers/NumberDraw.h"

namespace duowire {
namespace {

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

// Counts the characters of valid UTF-8 (shortest forms, no surrogates, nothing
// above U+10FFFF); -1 when the bytes are not valid UTF-8 or hold a control character.
int utf8Characters(const std::string& s, bool allowNewline) {
    int count = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t length;
        unsigned int code;
        if (c < 0x80) {
            if ((c < 0x20 && !(allowNewline && c == '\n')) || c == 0x7f) return -1;
            length = 1;
            code = c;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4;
            code = c & 0x07;
        } else {
            return -1;
        }
        if (i + length > s.size()) return -1;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xc0) != 0x80) return -1;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr unsigned int kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return -1;
        if (code >= 0x80 && code <= 0x9f) return -1;  // the C1 controls
        i += length;
        ++count;
    }
    return count;
}

bool isLetterOfKind(char c, int kind) {
    if (!isLetter(c)) return false;
    const bool vowel = kVowels.find(c) != std::string_view::npos;
    return kind == 2 ? vowel : kind == 1 && !vowel;
}

bool isValidGameInfo(const std::array<int, 7>& v) {
    return isRoundLength(v[0]) && inRange(v[1], 0, 2) && inRange(v[2], 0, kMaxGames) &&
           inRange(v[3], 0, kMaxScore) && inRange(v[4], 0, 2) && inRange(v[5], 0, kMaxScore) &&
           inRange(v[6], 0, 2);
}

// What is wrong with the fields of a message, or nullptr.
const char* fieldProblem(const Message& m) {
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
    }
    return "unknown message";
}

// ---- bytes ----

class Writer {
  public:
    void u8(int v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) {
        u8((v >> 8) & 0xff);
        u8(v & 0xff);
    }
    void u32(std::uint32_t v) {
        u16(v >> 16);
        u16(v & 0xffff);
    }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v >> 32));
        u32(static_cast<std::uint32_t>(v));
    }
    void text(const std::string& s) {
        u8(static_cast<int>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool u8(int* v) {
        if (pos_ + 1 > size_) return false;
        *v = data_[pos_++];
        return true;
    }
    bool u16(unsigned* v) {
        int hi, lo;
        if (!u8(&hi) || !u8(&lo)) return false;
        *v = static_cast<unsigned>(hi << 8 | lo);
        return true;
    }
    bool u32(std::uint32_t* v) {
        unsigned hi, lo;
        if (!u16(&hi) || !u16(&lo)) return false;
        *v = static_cast<std::uint32_t>(hi) << 16 | lo;
        return true;
    }
    // A signed value in four bytes; false when it does not fit an int.
    bool i32(int* v) {
        std::uint32_t raw;
        if (!u32(&raw) || raw > 0x7fffffffu) return false;
        *v = static_cast<int>(raw);
        return true;
    }
    bool u64(std::uint64_t* v) {
        std::uint32_t hi, lo;
        if (!u32(&hi) || !u32(&lo)) return false;
        *v = static_cast<std::uint64_t>(hi) << 32 | lo;
        return true;
    }
    bool boolean(bool* v) {
        int b;
        if (!u8(&b) || b > 1) return false;
        *v = b == 1;
        return true;
    }
    bool text(std::string* s, std::size_t maxBytes) {
        int length;
        if (!u8(&length) || static_cast<std::size_t>(length) > maxBytes || pos_ + length > size_) return false;
        s->assign(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return true;
    }
    bool atEnd() const { return pos_ == size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

bool readFields(Reader& in, Message* m) {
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
            return in.text(&m->gameVersion, kMaxVersionBytes) && in.u64(&m->token) &&
                   in.text(&m->text, kMaxNameChars * 4);
        }
        case Type::Refuse:
        case Type::RoundLength:
        case Type::Letter:
            if (m->type == Type::Letter && !in.text(&m->text, 1)) return false;
            if (!in.u8(&m->value)) return false;
            return m->type != Type::RoundLength || in.boolean(&m->flag);
        case Type::UserInfo:
            return in.text(&m->text, kMaxNameChars * 4) && in.u8(&m->value);
        case Type::GameInfo:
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
    }
    return false;
}

bool isKnownType(int t) {
    return (t >= static_cast<int>(Type::Hello) && t <= static_cast<int>(Type::Refuse)) ||
           (t >= static_cast<int>(Type::UserInfo) && t <= static_cast<int>(Type::UserWord));
}

}  // namespace

// ---- single fields ----

bool isValidName(const std::string& utf8) {
    const int n = utf8Characters(utf8, false);
    return n >= 1 && static_cast<std::size_t>(n) <= kMaxNameChars;
}

bool isValidWord(const std::string& word) {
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
    return NumberDraw::drawProblem(NumberDraw::kMinTarget, numbers).empty();
}

// ---- builders ----

Message hello(const std::string& gameVersion, std::uint64_t token, const std::string& name) {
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
    return Message{};
}

Message chiffresData(int hundreds, int tens, int units, const std::array<int, 6>& numbers) {
    Message m;
    m.type = Type::ChiffresData;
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
    m.text = std::string(1, letter);
    m.value = kind;
    return m;
}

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

// ---- packets ----

std::vector<std::uint8_t> encode(const Message& m, std::string* error) {
    if (const char* problem = fieldProblem(m)) {
        if (error) *error = problem;
        return {};
    }
    Writer out;
    out.u8(static_cast<int>(m.type));
    switch (m.type) {
        case Type::Hello:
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
    }
    return out.take();
}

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
    if (d.message.type == Type::Hello && d.message.protocol != kProtocolVersion) {
        d.error = "another protocol version (" + std::to_string(d.message.protocol) + ")";
        return d;
    }
    if (!in.atEnd()) {
        d.error = "trailing bytes";
        return d;
    }
    if (const char* problem = fieldProblem(d.message)) d.error = problem;
    return d;
}

}  // namespace duowire
