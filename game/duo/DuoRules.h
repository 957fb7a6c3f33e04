#pragma once
// The rules of the duo setup and of the pairing of two devices that need no
// engine: the modes of the match-mode select, the guest's avatar (never the
// player's own), the game count of a duo match, the guest's name as stored,
// the comparison of the match each device holds, and what each tick of the
// pairing poll does with what the link reports.
#include <array>
#include <string>

namespace duo {

// The modes of the match-mode select.
enum SelectedMode {
    kModeSolo = 1,
    kModeDuoLocal = 2,      // a new duo match on the same device
    kModeDuoConnected = 3,  // a duo match between two devices
    kModeDuoContinue = 4,   // the duo match in progress
};

// ---- the guest ----

// The guest's avatar when the setup opens: the stored one (0 is read as 1),
// moved on to the next one when it is the player's own.
int startingGuestAvatar(int stored, int userAvatar);
// The next (previous) avatar in the cycle 1..20, skipping the player's own.
int nextGuestAvatar(int avatar, int userAvatar);
int previousGuestAvatar(int avatar, int userAvatar);

// The game counts of a duo match, in the order the button cycles through
// them: 12, 8, 4, 12... A stored count that is none of them starts at 12.
int startingRoundLength(int stored);
int nextRoundLength(int length);

// The name stored for the guest: what was typed, or the default guest name
// when the field was left empty.
std::string guestNameToStore(const std::string& typed, const std::string& defaultName);

// ---- two devices ----

// A match as each device keeps it: game count, set, game, then the score and
// sets won of the device's own player, then those of its opponent.
using MatchState = std::array<int, 7>;

// Whether the match the peer sent is this device's match seen from the other
// side: the same game count, set and game, the scores and sets won swapped.
bool sameMatchAsPeer(const MatchState& local, const MatchState& peer);

// ---- two devices that went apart and come back ----
//
// A game is counted on each device when that device has both answers, and
// the standings then decide the set; a device killed in between is a step
// behind its partner. The match each one sent is brought to where its next
// standings would leave it (`settled`), and two matches agree when they are
// equal so, or when one is the other with one more game counted: the game
// the device behind did not count (points 0 to kMaxGamePoints each, the set
// and the sets won as they were). The device behind then takes its
// partner's match; the one ahead keeps its own. Both devices run the same
// comparison on the same two matches, so both go on or neither does.

// The most points one player wins in one game (ten for the longest word or the exact target).
constexpr int kMaxGamePoints = 10;

// The match as the next standings leave it when its current set is decided
// and the match goes on (the next set from 0); as it is otherwise. `over`
// tells that the match is decided.
MatchState settled(const MatchState& state, bool* over = nullptr);

// The match has no game counted yet (it was only set up).
bool hasNoGame(const MatchState& state);

// A match as the store keeps the last one a device ended ("4 1 4 30 1 12 0"), and back;
// a text that is not seven numbers reads as no match.
std::string matchText(const MatchState& state);
bool matchFromText(const std::string& text, MatchState* state);

enum class Agreement {
    Same,    // the two matches agree as they stand
    Ahead,   // this device counted one game more: the peer catches up
    Behind,  // the peer counted one game more: this device takes the peer's match
    Differ,  // anything else: the continue is refused
};
// `local` as this device keeps it; `peer` as the peer sent it (its own player first).
Agreement agreement(const MatchState& local, const MatchState& peer);
// The peer's match seen from this device (the two players swapped).
MatchState mirrored(const MatchState& peer);

// ---- a game in flight between two devices ----
//
// When a game of a connected match opens, each device writes down the match as it then stands
// (`before`: as agreed with the partner). The round counts the game here; the standings send
// that count to the partner and take the game as counted with the partner once the partner's
// own count of the same game is the same (the record then goes). A device stopped in between
// comes back with its game in flight: not counted here yet (the match still `before`), or
// counted here and not yet checked with the partner.
struct HeldMatch {
    MatchState now{};
    bool inFlight = false;  // a game began and is not yet counted with the partner
    MatchState before{};
    // Counted here, the partner's count not yet seen.
    bool unchecked() const { return inFlight && now != before; }
};

// What this device sends at the pairing: the match as agreed with the partner (without a game
// counted here and not yet checked).
MatchState offered(const HeldMatch& held);

// What this device makes of the match the partner sent (its `offered`, its own player first):
// whether they go on, and from which match. A game counted here and not checked is kept when
// the partner counted it alike, and dropped (played again) when the partner sent the match
// before it; a game the partner counted and this device never did is not taken on trust: the
// continue is refused (this device's own count was never there to check it by). Never Behind.
struct Resolution {
    Agreement agreement = Agreement::Differ;
    MatchState match{};  // the match this device goes on from
};
Resolution resolve(const HeldMatch& held, const MatchState& peer);

// At the standings of a connected match, the partner's count of the game (`peer`, its own
// player first) against this device's (`mine`, both before their standings).
enum class CountCheck {
    Agreed,   // the same game, counted alike
    Awaited,  // nothing yet from the partner for this game
    Differ,   // the same game, counted otherwise: the match stops there
};
CountCheck checkCount(const MatchState& mine, bool peerSent, const MatchState& peer);

// Why the link's attempt ended without a partner, as far as the link knows.
enum class LinkFailure {
    None,
    NoPartner,  // nobody answered in time
    Refused,    // the partner found plays with someone else
    Lost,       // the partner went away or did not speak our language
    // Through the duo server:
    UnknownCode,      // no room has the code typed, or it expired
    RoomFull,         // the room already has its two players
    Unreachable,      // the server does not answer
    TooManyAttempts,  // too many wrong codes from here: wait a minute
    Outdated,         // the server speaks a later version: update the game
    ServerOutdated,   // the server speaks an earlier version: its operator must update it
    Untrusted,        // the server's certificate was refused
};
// The key of the status text that says so (nullptr for None: the text stays).
const char* failureStatus(LinkFailure failure);

// Before anything of a match is said, both players confirm the partner found
// ("Jouer avec Ana ?"): a stranger on the network is never taken unseen.
enum class Confirmation {
    None,      // no partner found yet
    Asking,    // the question is on the screen
    Accepted,  // this player said yes; the partner's answer is awaited
    Started,   // both said yes: the match's first message is sent
};

// What the pairing poll knows at a tick.
struct PairingInput {
    bool connectRequested = false;  // the player asked for a connection and no answer was taken yet
    bool connecting = false;        // the link is still trying
    bool connected = false;
    bool newGame = false;  // a new match is being set up (else the match in progress goes on)
    bool userInfoReceived = false;
    bool gameInfoReceived = false;
    Agreement agreement = Agreement::Differ;  // of the match the peer sent with this device's
    bool localMatchEmpty = false;             // this device's match has no game counted yet
    bool peerMatchEmpty = false;              // nor the one the peer sent
    // Of the match the peer sent with the last match this device ended (none: Differ). A new
    // match here while the peer goes on with one: the peer may not have counted the last game.
    Agreement finishedAgreement = Agreement::Differ;
    LinkFailure failure = LinkFailure::None;
    Confirmation confirmation = Confirmation::None;
    bool peerAnswered = false;  // the partner's player answered the question
    bool peerAccepted = false;  // and said yes
};

// What the screen does at that tick, in this order.
struct PairingStep {
    bool clearRequest = false;
    const char* status = nullptr;  // key of the text the status line now shows
    bool sendUserInfo = false;     // a new match: who this device's player is
    bool sendGameInfo = false;     // the match in progress: where it stands
    bool stopPolling = false;
    bool showButtons = false;
    bool openDuoScene = false;     // the peer is known: set up the new match together
    bool openGameHandler = false;  // both devices hold the same match: it goes on
    bool clearUserInfo = false;
    bool clearGameInfo = false;
    bool takePeerMatch =
        false;  // this device is a game behind: it takes the peer's match, then opens the game handler
    bool dropEmptyMatch = false;  // this device's match was only set up: it is left for a new one
    bool askPartner = false;      // a partner found: ask this player whether to play with it
    bool started = false;         // both said yes: the first message of the match goes now
    bool leavePartner = false;    // the partner said no, or went away before both said yes
    bool hideQuestion = false;
    // The peer goes on with the match this device ended, a game behind it: the ended match is
    // sent for the peer to take (its standings then end it there too), and the peer is left.
    bool sendFinishedMatch = false;
};

PairingStep pairingStep(const PairingInput& in);

// The time the server still keeps an away partner's place, as shown: "1:05",
// whole seconds rounded up ("0:00" once it is over).
std::string timeLeftText(double seconds);

}  // namespace duo
