// The bridge classes and their single instances: each operation goes to the
// host the program installed (bridge/Host.h).
#include "bridge/AchievementInterface.h"
#include "bridge/AnalyticsInterface.h"
#include "bridge/BridgeSettings.h"
#include "bridge/ChartBoostInterface.h"
#include "bridge/Host.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/ShareInterface.h"
#include "bridge/askbluai_Interface.h"
#include "core/LocalizedStrings.h"

using bridge::host;

namespace {
// Both pointers are made on first use and freed by the class's end(). The other bridge classes are
// function-local statics, which live until the program exits. A pointer kept across end() dangles,
// so fetch the instance again each time.
askbluai_Interface* gAskbluai = nullptr;
AnalyticsInterface* gAnalytics = nullptr;
}  // namespace

// ---- askbluai_Interface ----

askbluai_Interface* askbluai_Interface::getInstance() {
    // The null test serves the first call and the first call after end(), which builds a fresh
    // object. There is no lock: the calls must stay on the main thread.
    if (!gAskbluai) gAskbluai = new askbluai_Interface();
    return gAskbluai;
}

void askbluai_Interface::end() {
    // Deleting null does nothing, so end() may come before any getInstance() or twice in a row.
    // The reset to null is what lets getInstance() build again; without it the freed object would
    // be handed out. The host is not told.
    delete gAskbluai;
    gAskbluai = nullptr;
}

void askbluai_Interface::initWithKey(const std::string& key, bool newPlayer) {
    host().initWithKey(key, newPlayer);
}

void askbluai_Interface::initWithKey(bool newPlayer) {
    // The key is read from the settings at this call, so a key set there later does not reach the
    // host.
    initWithKey(bridge::bridgeSettings().bluApiKey, newPlayer);
}

void askbluai_Interface::stageStarted(const std::string& tag) {
    host().stageStarted(tag);
}

void askbluai_Interface::askBLUDiff(const std::string& tag) {
    host().askBLUDiff(tag);
}

int askbluai_Interface::getBLUDiff() {
    // askBLUDiff() returns nothing: its answer is read here, from the host at each call and with
    // nothing cached. With no host installed it is 0, no change of level.
    return host().getBLUDiff();
}

void askbluai_Interface::stageEnded(int result, int how, int helped) {
    host().stageEnded(result, how, helped);
}

// ---- ChartBoostInterface ----

ChartBoostInterface* ChartBoostInterface::sharedChartBoostInterface() {
    // Built on the first call and owned by the program: callers must never delete the pointer.
    static ChartBoostInterface instance;
    return &instance;
}

// ---- AchievementInterface ----

AchievementInterface* AchievementInterface::sharedAchievements() {
    static AchievementInterface instance;
    return &instance;
}

void AchievementInterface::initAchievement() {
    host().initAchievement();
}

void AchievementInterface::openAchievement() {
    host().openAchievement();
}

void AchievementInterface::submitAchievement(const std::string& id) {
    host().submitAchievement(id);
}

bool AchievementInterface::achievementsAvailable() const {
    return host().achievementsAvailable();
}

void AchievementInterface::end() {
    // Only the host is told. The instance is a static, so it stays valid and a later
    // initAchievement() can use it again.
    host().endAchievements();
}

// ---- MultipeerConnectivityInterface ----

MultipeerConnectivityInterface* MultipeerConnectivityInterface::sharedMultipeerConnectivity() {
    static MultipeerConnectivityInterface instance;
    return &instance;
}

void MultipeerConnectivityInterface::initNewSession() {
    host().initNewSession();
}

void MultipeerConnectivityInterface::connectToDevice() {
    host().connectToDevice();
}

void MultipeerConnectivityInterface::disconnectDevice() {
    host().disconnectDevice();
}

void MultipeerConnectivityInterface::useTransport(bridge::Transport t) {
    // Only the host hears of the choice; the record's `transport` field is not written here.
    host().useDuoTransport(t);
}

void MultipeerConnectivityInterface::connectToRoom(const bridge::RoomRequest& request) {
    host().connectToRoom(request);
}

void MultipeerConnectivityInterface::end() {
    // The record keeps what the last partner sent: emptying it takes a separate clearRecord().
    host().endSession();
}

bool MultipeerConnectivityInterface::isConnected() const {
    // The host is asked each time; the record's `state` plays no part in the answer.
    return host().isConnected();
}

void MultipeerConnectivityInterface::sendUserInfo(const std::string& name, int avatar) {
    host().sendUserInfo(name, avatar);
}

void MultipeerConnectivityInterface::sendGameInfo(int roundLength, int round, int game, int myScore,
                                                  int myRoundsWon, int p2Score, int p2RoundsWon) {
    // The order is a contract with the other device, whose receive() copies the values by index
    // into peerGameInfo. With 42 points against 35, index 3 holds 42 and index 5 holds 35; the
    // partner then finds 42 as its opponent's score and 35 as its own. The array dies when this
    // call returns, so a host that sends later must copy it.
    const int values[7] = {roundLength, round, game, myScore, myRoundsWon, p2Score, p2RoundsWon};
    host().sendGameInfo(values);
}

void MultipeerConnectivityInterface::sendRoundLength(int length, bool final) {
    host().sendRoundLength(length, final);
}

void MultipeerConnectivityInterface::readyGoNext() {
    host().readyGoNext();
}

void MultipeerConnectivityInterface::sendChiffresData(int hundreds, int tens, int units,
                                                      const int numbers[6]) {
    // The parameter is a plain pointer despite its [6]: the compiler does not check the length,
    // and the caller must give six readable numbers.
    host().sendChiffresData(hundreds, tens, units, numbers);
}

void MultipeerConnectivityInterface::sendChiffresBestResult(int value, const std::string& calculation) {
    host().sendChiffresBestResult(value, calculation);
}

void MultipeerConnectivityInterface::sendChiffresUserResult(int value) {
    host().sendChiffresUserResult(value);
}

void MultipeerConnectivityInterface::sendLetter(const std::string& letter, int kind) {
    host().sendLetter(letter, kind);
}

void MultipeerConnectivityInterface::sendLongestWord(const std::string& word) {
    host().sendLongestWord(word);
}

void MultipeerConnectivityInterface::sendUserWord(const std::string& word, bool valid) {
    host().sendUserWord(word, valid);
}

void MultipeerConnectivityInterface::sendAnswer(bool yes) {
    host().sendAnswer(yes);
}

// ---- AnalyticsInterface ----

AnalyticsInterface* AnalyticsInterface::SharedAnalytics() {
    if (!gAnalytics) gAnalytics = new AnalyticsInterface();
    return gAnalytics;
}

void AnalyticsInterface::end() {
    // As with askbluai_Interface, the pointer goes back to null so that the next SharedAnalytics()
    // builds a new object.
    delete gAnalytics;
    gAnalytics = nullptr;
}

void AnalyticsInterface::logAnalyticEvent(const std::string& name) {
    // The first service's answer decides: on false the second is not called at all. The second's
    // own answer is ignored, since nothing follows it.
    if (!host().flurryLogEvent(name)) return;
    host().xitiLogEvent(name);
}

void AnalyticsInterface::callMediaURL() {
    host().callMediaURL(bridge::bridgeSettings().mediaURL());
}

// ---- ShareInterface ----

ShareInterface* ShareInterface::sharedShare() {
    static ShareInterface instance;
    return &instance;
}

void ShareInterface::openURL(const std::string& url) {
    host().openURL(url);
}

bool ShareInterface::canShareSheet() const {
    return host().canShareSheet();
}

void ShareInterface::shareSheet(const std::string& title, const std::string& text, const std::string& url) {
    host().shareSheet(title, text, url);
}

void ShareInterface::openEmail(const std::string& to, const std::string& subject, const std::string& body) {
    host().openEmail(to, subject, body);
}

bool ShareInterface::canSendEmail() const {
    return host().canSendEmail();
}

void ShareInterface::noEmailNSAlert() {
    // The texts are looked up at each call and handed over ready to show, so a host needs no
    // access to the game's string tables.
    host().noEmailNSAlert(gLocalizedString("ShareSceneNoMailTitle"), gLocalizedString("ShareSceneNoMailText"),
                          gLocalizedString("ShareSceneNoMailOK"));
}

void ShareInterface::end() {
    host().endShare();
}
