/*
 * Puts up the controls for choosing the kind of the next letter and shows whose turn it is.
 * build() must come first: it hangs the nodes from the board, keeps plain pointers to them and
 * stores the callbacks in which the button presses end. During the draw the caller moves the
 * screen along with showTurn(), openOnly(), markChoice() and unmark(). clearForTheRest() only
 * parks or hides nodes, while close() removes several for good, after which showSecondAvatar(),
 * afterComputerPick() and clearForTheRest() must not be called, as they use removed nodes.
 */
#include "letters/LetterChoice.h"

#include <array>

#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "match/FeedbackRules.h"

namespace {

const engine::Vec2 kTitlePos{480, 600};
const engine::Vec2 kLabelPos{480, 580};
const engine::Vec2 kConsonantPos{140, 240};
const engine::Vec2 kVowelPos{820, 240};
const engine::Vec2 kRandomPos{840, 60};
const engine::Vec2 kMenuPos{52, 586};
// Under the turn text, the face and the name, between the two choices.
const engine::Vec2 kAvatarPanelPos{480, 148};
const engine::Vec2 kTurnLabelPos{480, 240};
// Centred on x 480 this spans 320 to 640, between the choices at 140 and 820.
constexpr float kTurnLabelWidth = 320;  // inside the avatar's panel, with a margin
const engine::Vec2 kAvatarPos{480, 126};
const engine::Vec2 kNamePos{480, 48};
// Out of 255, so a closed kind is faint but still seen.
constexpr uint8_t kClosedOpacity = 80;

// Takes the pointer by reference to null it: removal may free the node when the parent held the
// last reference. A second call then does nothing.
template <typename T>
void drop(T*& node) {
    if (node) node->removeFromParent();
    node = nullptr;
}

}  // namespace

void LetterChoice::build(engine::Node* board, const Player& player1, const Player& second, bool withRandom,
                         Actions actions) {
    actions_ = std::move(actions);
    const engine::Color3B white = engine::Color3B::white();
    title_ = layout::addSprite(board, "GFX/LETTRES/ct_title_choix.png", kTitlePos);
    label_ =
        layout::addCentredLabel(board, gLocalizedString("LettresSceneChoixLettres"), 52.5f, white, kLabelPos);
    consonant_ =
        Button::buttonWithImage("GFX/LETTRES/bt_letter_consonne", this,
                                engine::menuSelector(&LetterChoice::pressConsonant), true, kConsonantPos);
    board->addChild(consonant_, 1);
    vowel_ = Button::buttonWithImage("GFX/LETTRES/bt_letter_voyelle", this,
                                     engine::menuSelector(&LetterChoice::pressVowel), true, kVowelPos);
    board->addChild(vowel_, 1);
    random_ = Button::buttonWithImage("GFX/LETTRES/bt_random", this,
                                      engine::menuSelector(&LetterChoice::pressRandom), false, kRandomPos);
    board->addChild(random_);
    // Built in both modes and only moved away, so later calls can use random_ without knowing
    // which mode it is.
    if (!withRandom) layout::park(random_);
    // Waits off screen until markChoice() places it.
    halo_ = layout::addSprite(board, "GFX/LETTRES/ct_letter_halo.png", layout::kParkedPosition);
    menu_ = Button::buttonWithImage("GFX/COMMON/bt_menu", this,
                                    engine::menuSelector(&LetterChoice::pressMenu), false, kMenuPos);
    board->addChild(menu_);
    avatarPanel_ = layout::addSprite(board, "GFX/LETTRES/ct_panneau_avatar.png", kAvatarPanelPos);

    p1Turn_ = layout::addCentredLabel(board, gLocalizedString("LettresP1Turn"), 42, white, kTurnLabelPos);
    // "Au tour de NAME !": inside the avatar's panel, between the two letter buttons, however long the name.
    p2Turn_ =
        layout::addCentredLabel(board, feedback::formatText(gLocalizedString("LettresP2Turn"), {second.name}),
                                42, white, kTurnLabelPos);
    // Shrinks only a text that is too wide: at 400 the scale is 320 / 400 = 0.8, while one of 300
    // keeps its size.
    if (const float w = p2Turn_->getContentSize().width; w > kTurnLabelWidth)
        p2Turn_->setScale(kTurnLabelWidth / w);
    p1Avatar_ = layout::addSprite(board, player1.avatarPicture, kAvatarPos);
    p1Name_ = layout::addCentredLabel(board, player1.name, 31.5f, white, kNamePos);
    p2Avatar_ = layout::addSprite(board, second.avatarPicture, kAvatarPos);
    p2Name_ = layout::addCentredLabel(board, second.name, 31.5f, white, kNamePos);
    // The two players' texts and pictures share the same places, so both sets start hidden.
    showTurn(false, false);
    showTurn(true, false);
}

// Acts on one player's three nodes and leaves the other's alone, so changing turns takes two
// calls: one to hide, one to show. The null test lets it run after close() too.
void LetterChoice::showTurn(bool second, bool shown) {
    const std::array<engine::Node*, 3> turn = {second ? p2Turn_ : p1Turn_, second ? p2Avatar_ : p1Avatar_,
                                               second ? p2Name_ : p1Name_};
    for (engine::Node* n : turn)
        if (n) n->setVisible(shown);
}

void LetterChoice::setEnabled(bool enabled, bool withRandom) {
    if (consonant_) consonant_->setIsEnabled(enabled);
    if (vowel_) vowel_->setIsEnabled(enabled);
    // Without `withRandom` the random button keeps the state it had; it is not disabled.
    if (withRandom && random_) random_->setIsEnabled(enabled);
}

void LetterChoice::openOnly(LetterDraw::Open open) {
    // Enabling everything first undoes a closing left by an earlier pick. The tests below then
    // close one kind at most.
    setEnabled(true, true);
    if (!open.consonant) {
        consonant_->setIsEnabled(false);
        consonant_->setOpacity(kClosedOpacity);
    } else if (!open.vowel) {
        vowel_->setIsEnabled(false);
        vowel_->setOpacity(kClosedOpacity);
    }
}

// Any kind other than kVowel is taken as the consonant.
void LetterChoice::markChoice(int kind) {
    Button* chosen = kind == LetterDraw::kVowel ? vowel_ : consonant_;
    chosen->setScale(1);
    halo_->setPosition(kind == LetterDraw::kVowel ? kVowelPos : kConsonantPos);
}

void LetterChoice::unmark() {
    layout::park(halo_);
    consonant_->setScale(1);
    vowel_->setScale(1);
}

void LetterChoice::showSecondAvatar() const {
    p2Avatar_->setVisible(true);
}

void LetterChoice::afterComputerPick() {
    // Only the avatar of the second player is hidden here; the turn text and the name are left to
    // showTurn().
    consonant_->setIsVisible(true);
    vowel_->setIsVisible(true);
    random_->setIsEnabled(true);
    p2Avatar_->setVisible(false);
    unmark();
}

void LetterChoice::clearForTheRest() {
    // Nothing is removed at this stage, so the pointers stay good for close().
    for (Button* b : {consonant_, vowel_, random_}) layout::park(b);
    for (engine::Node* n : std::initializer_list<engine::Node*>{label_, title_, avatarPanel_, menu_})
        n->setVisible(false);
    showTurn(false, false);
    showTurn(true, false);
}

void LetterChoice::close() {
    // These four stay children of the board and their pointers stay set, unlike the nodes dropped
    // below. Calling this twice does no harm while the board lives: parking and hiding repeat, and
    // drop() skips null.
    for (engine::Node* n : std::initializer_list<engine::Node*>{consonant_, vowel_, random_, halo_})
        layout::park(n);
    drop(menu_);
    drop(avatarPanel_);
    drop(p1Avatar_);
    drop(p2Avatar_);
    drop(p1Turn_);
    drop(p2Turn_);
    drop(p1Name_);
    drop(p2Name_);
    label_->setVisible(false);
    title_->setVisible(false);
}

// The whole string is compared, so "cc" matches nothing and gives false. For a match, the result
// is that of the button's own press().
bool LetterChoice::type(const std::string& c) {
    Button* button = nullptr;
    if (c == "c" || c == "C") button = consonant_;
    if (c == "v" || c == "V") button = vowel_;
    if (c == " ") button = random_;
    return button && button->press();
}

// Changes nothing on the screen itself: the callback given to build() decides what follows. It
// must be set, since calling an empty std::function throws std::bad_function_call; the same goes
// for the other presses.
void LetterChoice::pressConsonant(engine::Ref* /*sender*/) {
    actions_.pick(LetterDraw::kConsonant);
}

void LetterChoice::pressVowel(engine::Ref* /*sender*/) {
    actions_.pick(LetterDraw::kVowel);
}

void LetterChoice::pressRandom(engine::Ref* /*sender*/) {
    actions_.drawTheRest();
}

void LetterChoice::pressMenu(engine::Ref* /*sender*/) {
    actions_.toMenu();
}
