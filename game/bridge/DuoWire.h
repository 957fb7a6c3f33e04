#pragma once
// The connected duo's wire format: what two games say to each other, one
// message per packet. A link opens with a hello (the game, the protocol
// version, a random token and the player's name), then carries one message
// per operation of the link. Every field is checked when a packet is read: a
// packet that is short, long, of an unknown type or with a value out of range
// is refused with the reason, and nothing of it is used.
//
// Layout: one byte of type, then the fields in order. Small numbers are one
// byte, larger ones four bytes big-endian; a text is one byte of length and
// its bytes. No packet is longer than kMaxPacket.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace duowire {

constexpr std::uint16_t kProtocolVersion = 1;
constexpr char kMagic[4] = {'Z', 'O', 'R', 'M'};
constexpr std::size_t kMaxPacket = 512;
constexpr std::size_t kMaxNameChars = 8;      // the name field's limit
constexpr std::size_t kMaxWordLetters = 10;   // the ten letters of the draw
constexpr std::size_t kMaxWordBytes = 40;     // in the dictionary's spelling, accents included
constexpr std::size_t kMaxCalcBytes = 255;    // five lines of a calculation, with room to spare
constexpr std::size_t kMaxVersionBytes = 16;  // the game's version text
constexpr int kMaxValue = 1000000000;         // above the product of the six largest plates
constexpr int kMaxScore = 100000;
constexpr int kMaxGames = 200;  // games of a set, drawn sets going on included

enum class Type : std::uint8_t {
    Hello = 1,
    Refuse = 2,  // the listening game already plays with someone, or is not looking for a partner
    UserInfo = 10,
    GameInfo = 11,
    RoundLength = 12,
    ReadyGoNext = 13,
    ChiffresData = 14,
    ChiffresBestResult = 15,
    ChiffresUserResult = 16,
    Letter = 17,
    LongestWord = 18,
    UserWord = 19,
    // Before a match: whether this game's player wants to play with the partner found.
    Answer = 20,
};

enum class RefuseReason : std::uint8_t { Busy = 1, NotSearching = 2 };

// One message; only the fields of its type are meaningful.
struct Message {
    Type type = Type::ReadyGoNext;
    // Hello
    std::uint16_t protocol = kProtocolVersion;
    std::string gameVersion;
    std::uint64_t token = 0;
    // Hello, UserInfo: the player's name; LongestWord, UserWord: the word; Letter: one letter
    std::string text;
    // UserInfo: avatar; RoundLength: length; ChiffresBestResult, ChiffresUserResult: value;
    // Letter: kind (1 consonant, 2 vowel); Refuse: reason
    int value = 0;
    // RoundLength: final; UserWord: valid; Answer: yes
    bool flag = false;
    // GameInfo: the seven match values; ChiffresData: hundreds, tens, units
    std::array<int, 7> values{};
    // ChiffresData: the six numbers
    std::array<int, 6> numbers{};
    // ChiffresBestResult: the calculation's text
    std::string calculation;

    bool operator==(const Message&) const = default;
};

// Builders, one per message.
Message hello(const std::string& gameVersion, std::uint64_t token, const std::string& name);
Message refuse(RefuseReason reason);
Message userInfo(const std::string& name, int avatar);
Message gameInfo(const std::array<int, 7>& values);
Message roundLength(int length, bool final);
Message readyGoNext();
Message chiffresData(int hundreds, int tens, int units, const std::array<int, 6>& numbers);
Message chiffresBestResult(int value, const std::string& calculation);
Message chiffresUserResult(int value);
Message letter(char letter, int kind);
// A word goes in small letters, whatever case the game writes it in (a
// player's word is kept in capitals, the dictionary's in small letters).
Message longestWord(const std::string& word);
Message userWord(const std::string& word, bool valid);
Message answer(bool yes);

// The bytes of a message. A message whose fields are out of range (a game
// bug) gives an empty packet with the reason in *error: nothing is sent that
// the other side would refuse.
std::vector<std::uint8_t> encode(const Message& message, std::string* error = nullptr);

// A packet read back. `error` is empty when the message is sound.
struct Decoded {
    Message message;
    std::string error;
    bool ok() const { return error.empty(); }
};
Decoded decode(const std::uint8_t* data, std::size_t size);

// The checks of single fields, shared by both directions.
bool isValidName(const std::string& utf8);  // 1 to 8 characters of valid UTF-8, no control character
// 0 to 10 letters a-z once accents are folded (the dictionary's spelling, "altérions", or the tiles').
bool isValidWord(const std::string& word);
bool isValidCalculation(const std::string& text);
bool isPlateDraw(const std::array<int, 6>& numbers);  // six plates the bag can give at once
// A word as the wire carries it: capitals A-Z in small letters, the rest as it is.
std::string wireWord(const std::string& word);
// The short mark of a device, from the token of its hello: four digits, shown
// beside its player's name so that two players can tell their partner's
// device from another that takes the same name.
std::string deviceMark(std::uint64_t token);

}  // namespace duowire
