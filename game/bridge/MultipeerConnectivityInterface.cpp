// The connected duo's bridge: the sends go to the installed transport as
// checked messages, and what the partner sends fills the connection record.
#include "bridge/MultipeerConnectivityInterface.h"

#include <array>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"

using bridge::LinkState;
using duowire::Message;
using duowire::Type;

namespace {
constexpr const char* kServiceKey = "peer-link";
}  // namespace

void MultipeerConnectivityInterface::setPeerLink(bridge::PeerLink* link) {
    link_ = link;
    wasConnected_ = false;
    if (link_) scheduleService();
}

LinkState MultipeerConnectivityInterface::linkState() const {
    return link_ ? link_->state() : LinkState::Idle;
}

std::string MultipeerConnectivityInterface::partnerName() const {
    return link_ ? link_->partnerName() : std::string();
}

bool MultipeerConnectivityInterface::isConnected() const {
    return linkState() == LinkState::Connected;
}

// The transport is serviced by a timer of the director's scheduler that runs
// every frame, whatever screen is shown. The scheduler holds the only
// reference to the timer's target, so the timer ends with its director.
void MultipeerConnectivityInterface::scheduleService() {
    engine::Director* director = engine::Director::existing();
    if (!link_ || !director) return;
    engine::Scheduler* scheduler = director->getScheduler();
    if (serviceScheduler_ == scheduler &&
        scheduler->isScheduled(static_cast<engine::Ref*>(serviceTicker_), nullptr, kServiceKey))
        return;
    auto* ticker = new engine::Ref();
    scheduler->schedule(ticker, nullptr, kServiceKey, [this](float) { serviceLink(); }, 0,
                        engine::kRepeatForever, 0, false);
    ticker->release();
    serviceScheduler_ = scheduler;
    serviceTicker_ = ticker;
}

void MultipeerConnectivityInterface::initNewSession() {
    scheduleService();
}

void MultipeerConnectivityInterface::connectToDevice() {
    if (!link_) return;
    scheduleService();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string slot = std::to_string(store->getIntegerForKey("currentPlayer"));
    link_->startSearch(store->getStringForKey("userName_p" + slot));
    connecting = link_->state() == LinkState::Searching;
}

void MultipeerConnectivityInterface::disconnectDevice() {
    if (!link_) return;
    link_->disconnect();
    connecting = false;
    wasConnected_ = false;
}

void MultipeerConnectivityInterface::end() {
    disconnectDevice();
}

void MultipeerConnectivityInterface::serviceLink() {
    if (!link_) return;
    // A new partner starts from nothing: the record is cleared as the link is
    // made, before the first message of that partner (which may come in the
    // same service) is taken.
    auto noticePairing = [this] {
        const bool connected = link_->state() == LinkState::Connected;
        if (connected && !wasConnected_) {
            clearRecord();
            isHost = link_->isHost();
        }
        wasConnected_ = connected;
    };
    link_->service([&](const Message& m) {
        noticePairing();
        return receive(m);
    });
    noticePairing();
    connecting = link_->state() == LinkState::Searching;
}

void MultipeerConnectivityInterface::clearRecord() {
    const bool host = isHost;
    peerName.clear();
    peerAvatar = 0;
    userInfoReceived = false;
    for (int& v : peerGameInfo) v = 0;
    gameInfoReceived = false;
    peerRoundLength = 0;
    roundLengthFinal = roundLengthReceived = peerReady = false;
    for (int& d : digits) d = 0;
    for (int& n : numbers) n = 0;
    numbersReady = false;
    bestValue = 0;
    bestCalc.clear();
    bestReady = false;
    peerValue = 0;
    peerValueReceived = false;
    letter.clear();
    letterKind = 0;
    letterReceived = false;
    longestWord.clear();
    longestWordKnown = false;
    peerWord.clear();
    peerWordValid = peerWordReceived = false;
    isHost = host;
}

// ---- receiving ----

bool MultipeerConnectivityInterface::receive(const Message& m) {
    // Only the host draws the numbers and knows the longest word; the link's own
    // messages never reach the record.
    const bool hostOnly = m.type == Type::ChiffresData || m.type == Type::LongestWord;
    if ((hostOnly && isHost) || m.type == Type::Hello || m.type == Type::Refuse) {
        engine::log("duo link: a message of type %d out of turn", static_cast<int>(m.type));
        return false;
    }
    switch (m.type) {
        case Type::UserInfo:
            peerName = m.text;
            peerAvatar = m.value;
            userInfoReceived = true;
            break;
        case Type::GameInfo:
            for (size_t i = 0; i < m.values.size(); ++i) peerGameInfo[i] = m.values[i];
            gameInfoReceived = true;
            break;
        case Type::RoundLength:
            peerRoundLength = m.value;
            roundLengthFinal = m.flag;
            roundLengthReceived = true;
            break;
        case Type::ReadyGoNext:
            peerReady = true;
            break;
        case Type::ChiffresData:
            for (int i = 0; i < 3; ++i) digits[i] = m.values[i];
            for (int i = 0; i < 6; ++i) numbers[i] = m.numbers[i];
            numbersReady = true;
            break;
        case Type::ChiffresBestResult:
            bestValue = m.value;
            bestCalc = m.calculation;
            bestReady = true;
            break;
        case Type::ChiffresUserResult:
            peerValue = m.value;
            peerValueReceived = true;
            break;
        case Type::Letter:
            letter = m.text;
            letterKind = m.value;
            letterReceived = true;
            break;
        case Type::LongestWord:
            longestWord = m.text;
            longestWordKnown = true;
            break;
        case Type::UserWord:
            peerWord = m.text;
            peerWordValid = m.flag;
            peerWordReceived = true;
            break;
        case Type::Hello:
        case Type::Refuse:
            break;
    }
    return true;
}

// ---- sending ----

void MultipeerConnectivityInterface::send(const Message& m) {
    if (isConnected()) link_->send(m);
}

void MultipeerConnectivityInterface::sendUserInfo(const std::string& name, int avatar) {
    send(duowire::userInfo(name, avatar));
}

void MultipeerConnectivityInterface::sendGameInfo(int roundLength, int round, int game, int myScore,
                                                  int myRoundsWon, int p2Score, int p2RoundsWon) {
    send(duowire::gameInfo({roundLength, round, game, myScore, myRoundsWon, p2Score, p2RoundsWon}));
}

void MultipeerConnectivityInterface::sendRoundLength(int length, bool final) {
    send(duowire::roundLength(length, final));
}

void MultipeerConnectivityInterface::readyGoNext() {
    send(duowire::readyGoNext());
}

void MultipeerConnectivityInterface::sendChiffresData(int hundreds, int tens, int units, const int numbers[6]) {
    std::array<int, 6> six{};
    for (int i = 0; i < 6; ++i) six[i] = numbers[i];
    send(duowire::chiffresData(hundreds, tens, units, six));
}

void MultipeerConnectivityInterface::sendChiffresBestResult(int value, const std::string& calculation) {
    send(duowire::chiffresBestResult(value, calculation));
}

void MultipeerConnectivityInterface::sendChiffresUserResult(int value) {
    send(duowire::chiffresUserResult(value));
}

void MultipeerConnectivityInterface::sendLetter(const std::string& letter, int kind) {
    send(duowire::letter(letter.empty() ? '\0' : letter[0], kind));
}

void MultipeerConnectivityInterface::sendLongestWord(const std::string& word) {
    send(duowire::longestWord(word));
}

void MultipeerConnectivityInterface::sendUserWord(const std::string& word, bool valid) {
    send(duowire::userWord(word, valid));
}
