/*
 * Creates the shared game context, starts it up, and connects its fields to the store, the texts,
 * the dictionary, the letter pool and the layout. getInstance publishes the object and then runs
 * initInstance, whose order matters: texts are loaded first, then stored values are brought into
 * range, and only then is the profile read or given defaults. Profile operations go through a
 * short-lived ProfileStore, and pool calls go to the LetterPool made during start-up. Word
 * searches run in the dictionary's own vectors, and their results are then moved into the engine
 * arrays that screens read.
 */
#include "core/Singleton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bridge/ChartBoostInterface.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Layout.h"
#include "core/LetterPool.h"
#include "core/Profile.h"
#include "core/ProfileStore.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"

namespace {

namespace keys = profile::keys;

// Null before the first getInstance and again after kill; existingInstance hands it out as it is,
// so its callers must expect null.
Singleton* gInstance = nullptr;

constexpr const char* kTextsFile = "locale/fr/localizable.strings";
constexpr const char* kButtonAppearSound = "Sounds/bt_overlay_apparition.m4v";
constexpr const char* kPreloadedSounds[] = {"Sounds/touch_action.m4v", "Sounds/touch_down.m4v",
                                            kButtonAppearSound};

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// Built afresh for each operation, so it keeps nothing between calls. Its lookup goes through
// gLocalizedString to the published instance, so the text map must be loaded before defaults are
// written.
ProfileStore profileStore() {
    return ProfileStore(*store(), [](const std::string& key) { return gLocalizedString(key); });
}

// Moves the words the dictionary appended to `words` after its first `keep`
// entries into the engine array; the dictionary's own list is left as it was.
void moveAppended(std::vector<std::string>& words, std::size_t keep, engine::Array* target) {
    // With keep 2 and five words, entries 2 to 4 are copied to target and the vector shrinks back
    // to its first two.
    for (std::size_t i = keep; i < words.size(); ++i) target->addString(words[i]);
    words.resize(keep);
}

}  // namespace

// ---- the instance ----

Singleton* Singleton::getInstance() {
    if (!gInstance) {
        // The pointer is assigned before initInstance because the defaults look up texts through
        // getInstance; with gInstance still null, that call would construct another context and
        // recurse.
        gInstance = new Singleton();
        gInstance->initInstance();
    }
    return gInstance;
}

Singleton* Singleton::existingInstance() {
    return gInstance;
}

void Singleton::kill() {
    Singleton* instance = gInstance;
    // Cleared before the release, so existingInstance already answers null while the destructor
    // runs, and a second kill does nothing.
    gInstance = nullptr;
    if (instance) instance->release();
}

Singleton::~Singleton() {
    // The arrays are reference counted and may have been set to null, hence the checks and
    // release; the text map is a plain object, and delete accepts null. The letter pool is freed
    // by its unique_ptr, which needs LetterPool's full type here.
    if (longestWordList) longestWordList->release();
    if (responsesPossibilitiesIA) responsesPossibilitiesIA->release();
    delete localizedstring;
}

void Singleton::initInstance() {
    longestWordList = new engine::Array();
    responsesPossibilitiesIA = new engine::Array();
    localizedstring = new LocalizedStringMap();

    ChartBoostInterface::sharedChartBoostInterface()->startChartboost();
    allowAdvert = true;
    lastScene = kSceneStart;
    touchStarted = 0;
    gameMode = kGameModeNone;
    playMode = kPlayModeTrainingNumbers;
    MultipeerConnectivityInterface::sharedMultipeerConnectivity()->initNewSession();
    stageTag.clear();
    timerColor = -1;

    // The texts first: the profile defaults below are texts.
    initLocalizedString();
    // Whatever the store holds (a foreign or hand-edited file), the game reads it in range.
    profileStore().bringStoredValuesIntoRange();
    letterPool = std::make_unique<LetterPool>(*store());

    engine::UserDefault* s = store();
    // The profile in use, read again after a re-initialisation has chosen slot 1.
    auto current = [s] { return profile::Profile(*s); };
    // Three starts are told apart: settings done with a reset requested, settings done without
    // one, and a first start. Only the last marks the player as new.
    if (current().get(keys::initSettingsDone)) {
        if (current().get(keys::resetGamePreference)) {
            initUsersData();
            // Both flags are written after initUsersData, through a fresh Profile, so they follow
            // its return to slot 1. Clearing resetGamePreference keeps the next start from wiping
            // the data again.
            current().set(keys::initSettingsDone, true);
            current().set(keys::resetGamePreference, false);
            gameLevel = 0;
        } else {
            // A stored -1 becomes 0 in the context only, and the store keeps its -1; a stored 3
            // stays 3.
            int level = current().get(keys::soloLevel);
            gameLevel = level == -1 ? 0 : level;
        }
        isNewPlayer = false;
    } else {
        firstBootInitUsersData();
        current().set(keys::initSettingsDone, true);
        current().set(keys::resetGamePreference, false);
        gameLevel = 0;
        isNewPlayer = true;
    }
    // Read after the branches, so it picks up defaults that have just been written.
    soloNbGames = current().get(keys::userRoundLength);

    engine::Audio* audio = engine::Audio::getInstance();
    for (const char* sound : kPreloadedSounds) audio->preloadEffect(sound);
    if (!current().get(keys::soundOn)) {
        audio->setBackgroundMusicVolume(0);
        audio->setEffectsVolume(0);
    }
    // The initialisers flush on their own, but the flags are set after them and the range
    // corrections may still be only in memory; this flush saves both.
    s->flush();
}

// ---- fields with ownership ----

void Singleton::setLocalizedstring(LocalizedStringMap* texts) {
    // Without this check, setting the map already held would delete it and keep a dangling
    // pointer. The context takes ownership, so the map must come from new.
    if (texts == localizedstring) return;
    delete localizedstring;
    localizedstring = texts;
}

void Singleton::setLongestWordList(engine::Array* list) {
    // Retained before the old list is released: if both are the same array and the context holds
    // its last reference, the reverse order would destroy it.
    if (list) list->retain();
    if (longestWordList) longestWordList->release();
    longestWordList = list;
}

void Singleton::setResponsesPossibilitiesIA(engine::Array* list) {
    if (list) list->retain();
    if (responsesPossibilitiesIA) responsesPossibilitiesIA->release();
    responsesPossibilitiesIA = list;
}

// ---- screens ----

void Singleton::goMainMenu() {
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::Director::getInstance()->replaceScene(newMainMenuScene());
}

void Singleton::playShowBTFX() {
    engine::Audio::getInstance()->playEffect(kButtonAppearSound);
}

// ---- layout ----

void Singleton::initDeviceResolutionSettings() {
    // These defaults stand when the scale below rounds to 1 or is not positive.
    refOriginPos = layout::kDefaultOrigin;
    refOriginScale = 1;

    // The largest frame that fits in the visible part of the design area,
    // centred in it. On 4:3 screens and on 16:9 screens (visible height within
    // a point of 640) the scale rounds to 1 and the frame stays where it
    // centres in the whole design area.
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // The tighter side decides. A visible area of 1136 x 524 gives min(1.183, 0.81875) = 0.81875,
    // so the frame measures 786 x 524 and sits 175 from the left edge and 0 from the bottom.
    const float scale =
        std::min(visible.width / layout::kReferenceWidth, visible.height / layout::kReferenceHeight);
    // Rounding to hundredths only decides whether to rescale: 0.997 counts as 1 and keeps the
    // defaults, while 0.98 is applied unrounded.
    if (scale > 0 && std::floor(scale * 100 + 0.5f) / 100 != 1.0f) {
        refOriginScale = scale;
        refOriginPos = engine::Vec2(origin.x + (visible.width - layout::kReferenceWidth * scale) / 2,
                                    origin.y + (visible.height - layout::kReferenceHeight * scale) / 2);
    }
    // On a phone, a fingertip's box around each small target.
    engine::setMinimumTouchSize(layout::phoneLayout() ? layout::kLeastTargetPx * director->getPixelRatio() /
                                                            director->getContentScale()
                                                      : 0);
}

void Singleton::updateRefSprite(engine::Node* sprite) {
    if (!sprite) return;
    // initDeviceResolutionSettings must have run first, since refOriginScale starts at zero and
    // would shrink the sprite to nothing.
    sprite->setScale(refOriginScale);
    sprite->setPosition(refOriginPos);
}

// ---- texts ----

void Singleton::initLocalizedString() {
    langue = platformLanguageCode();
    // The map may have been set to null. An existing one is overwritten in place, so pointers from
    // getLocalizedstring stay valid; a failed read leaves it empty instead of keeping the old
    // texts.
    if (!localizedstring) localizedstring = new LocalizedStringMap();
    bool ok = false;
    std::string content = engine::FileUtils::getInstance()->getFileData(kTextsFile, &ok);
    *localizedstring = ok ? parseLocalizedStrings(content) : LocalizedStringMap();
}

// The leading :: selects the free function; without it this member would call itself endlessly.
void Singleton::Replace(std::string& text, const std::string& from, const std::string& to) {
    ::Replace(text, from, to);
}

std::string gLocalizedString(const std::string& key) {
    // Makes the context if there is none yet. With no map set, the key itself serves as the text.
    const LocalizedStringMap* texts = Singleton::getInstance()->getLocalizedstring();
    if (!texts) return key;
    return lookupLocalizedString(*texts, key);
}

int platformLanguageCode() {
    static const char* const kLanguages[] = {"en", "fr", "de", "es", "it", "pt", "nl"};
    const char* value = nullptr;
    // The first variable that is set and not empty wins. An empty one resets value to null, so an
    // empty LANG at the end counts as unset and gives 0.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        value = std::getenv(name);
        if (value && *value) break;
        value = nullptr;
    }
    if (!value) return 0;
    const std::string locale(value);
    // Only the first two characters count, in lower case: "fr_FR.UTF-8" gives 1, while "C" matches
    // nothing and gives 7.
    for (int i = 0; i < static_cast<int>(std::size(kLanguages)); ++i)
        if (locale.compare(0, 2, kLanguages[i]) == 0) return i;
    return static_cast<int>(std::size(kLanguages));
}

// ---- profile store ----

void Singleton::firstBootInitUsersData() {
    profileStore().firstBootInitUsersData();
}
void Singleton::initUsersData() {
    profileStore().initUsersData();
}
void Singleton::initUserProfile(int slot) {
    profileStore().initUserProfile(slot);
}
void Singleton::resetCurrentGameData(int slot, bool full) {
    profileStore().resetCurrentGameData(slot, full);
}
void Singleton::resetDuoGameData(int slot) {
    profileStore().resetDuoGameData(slot);
}

// ---- word dictionary ----

bool Singleton::loadGameDictionary(int length) {
    const std::string name = WordDictionary::dictionaryFileName(length);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A missing file is looked for, and reported, in the assets folder.
    std::string path = files->fullPathForFilename(name);
    if (!files->isFileExist(name) && !files->getSearchPaths().empty())
        path = WordDictionary::dictionaryPath(files->getSearchPaths().front(), length);
    return wordTables.loadGameDictionary(length, path);
}

void Singleton::wordsForLetters(const std::string& letters) {
    // A reference, not a copy: the search appends to this same vector, so its size beforehand
    // marks where the new words begin. Results of successive calls pile up in longestWordList
    // until it is emptied.
    std::vector<std::string>& found = wordTables.longestWordList();
    const std::size_t keep = found.size();
    wordTables.wordsForLetters(letters);
    moveAppended(found, keep, longestWordList);
}

void Singleton::wordsForLettersIA(const std::string& letters) {
    std::vector<std::string>& found = wordTables.responsesPossibilitiesIA();
    const std::size_t keep = found.size();
    wordTables.wordsForLettersIA(letters);
    moveAppended(found, keep, responsesPossibilitiesIA);
}

void Singleton::initWordList() {
    if (longestWordList) longestWordList->removeAllObjects();
}

void Singleton::cleanWordList(int from) {
    if (!longestWordList) return;
    // The dictionary's own list is borrowed for the cleaning and given back as it was.
    std::vector<std::string>& words = wordTables.longestWordList();
    // The engine array's words take the place of the dictionary's list, because the cleaning works
    // on that list. They must be copied back before own is restored; A, B, A cleaned from 0 comes
    // back as A, B.
    std::vector<std::string> own = std::exchange(words, longestWordList->strings());
    wordTables.cleanWordList(from);
    longestWordList->removeAllObjects();
    for (const std::string& w : words) longestWordList->addString(w);
    words = std::move(own);
}

// ---- letter pool ----

void Singleton::initPool(int mode) {
    // This and the calls below use letterPool unchecked, so they are valid only once initInstance
    // has made it; mode is passed on as given.
    letterPool->initPool(mode);
}
char Singleton::getVoyFromPool(int mode) {
    return letterPool->getVoyFromPool(mode);
}
char Singleton::getConsFromPool(int mode) {
    return letterPool->getConsFromPool(mode);
}
void Singleton::removeVoyFromPool(char letter, int mode) {
    letterPool->removeVoyFromPool(letter, mode);
}
void Singleton::removeConsFromPool(char letter, int mode) {
    letterPool->removeConsFromPool(letter, mode);
}
void Singleton::savePool(int mode) {
    letterPool->savePool(mode);
}
void Singleton::loadPool(int mode) {
    letterPool->loadPool(mode);
}
