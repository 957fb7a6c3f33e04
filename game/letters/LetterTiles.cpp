/*
 * Turns touches, typed letters and undo steps into calls on round_, then has showRow read the
 * slots back and place the tiles to match. A carry runs through grab, move and release; carrying_,
 * carried_ and touchId_ tie it to one tile and one touch, and calls for another touch are ignored.
 * setBoard must come before add and addBlankSlots, which place their sprites on board_.
 */
#include "letters/LetterTiles.h"

#include <string>

#include "core/Layout.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "letters/LetterElement.h"

namespace {

constexpr const char* kBlankSlot = "GFX/LETTRES/ct_letter_blank.png";
constexpr uint8_t kFadedOpacity = 120;
constexpr int kTileZ = 2;
// One above the resting tiles, so the carried tile is drawn over those it passes.
constexpr int kCarriedTileZ = 3;

// These three are picked from kSounds by position, so reordering that list would swap the sounds.
const char* const kSoundBack = LetterTiles::kSounds[0];
const char* const kSoundDrag = LetterTiles::kSounds[1];
const char* const kSoundAppear = LetterTiles::kSounds[2];
constexpr const char* kSoundDrop = "Sounds/item_drop.m4v";

engine::Audio* audio() {
    return engine::Audio::getInstance();
}

}  // namespace

engine::Vec2 LetterTiles::homePosition(int i) {
    // Slot 0 stands at x = 58 and slot 9 at x = 904. The index isn't checked and must be 0 to 9.
    return engine::Vec2(2.0f * slotX[static_cast<std::size_t>(i)], kDrawnRowY);
}

engine::Vec2 LetterTiles::slotPosition(int k) {
    return engine::Vec2(2.0f * slotX[static_cast<std::size_t>(k)], LettersRound::kAnswerRowY);
}

void LetterTiles::add(int i, char letter, float delay) {
    const engine::Vec2 home = homePosition(i);
    // The mark shares the tile's place one layer below it, so it comes into view when the tile
    // leaves home.
    engine::Sprite* mark =
        layout::addSprite(board_, std::string("GFX/LETTRES/ct_letter_") + letter + "_used.png", home, 1);
    mark->setOpacity(kFadedOpacity);
    mark->setVisible(false);
    mark->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));

    LetterElement* tile = LetterElement::LetterElementWithChar(letter);
    tile->setPosition(home);
    // sendHome finds the way back from this index, so it must match the tile's place in tiles_.
    tile->setIndexPos(i);
    tile->setVisible(false);
    board_->addChild(tile, kTileZ);
    tile->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::Show::create(),
        engine::CallFunc::create([] { audio()->playEffect(kSoundAppear); }),
    }));
    tiles_[static_cast<std::size_t>(i)] = tile;
}

void LetterTiles::addBlankSlots() {
    for (int i = 0; i < kCount; ++i) {
        engine::Sprite* blank = layout::addSprite(board_, kBlankSlot, slotPosition(i), 1);
        blank->setOpacity(kFadedOpacity);
        blank->setVisible(false);
        blankSlots_[static_cast<std::size_t>(i)] = blank;
    }
}

void LetterTiles::activate() {
    for (std::size_t s = 0; s < tiles_.size(); ++s) {
        if (tiles_[s]) tiles_[s]->setIsActive(true);
        if (blankSlots_[s]) blankSlots_[s]->setVisible(true);
    }
}

LetterElement* LetterTiles::answerTile(int k) const {
    const int tile = round_.tileAt(k);
    // A negative index from the round means that the slot is empty.
    return tile < 0 ? nullptr : tiles_[static_cast<std::size_t>(tile)];
}

// The tiles stand where the round puts them: those of the answer row in their
// slots (the carried one where the finger has it), the others out of the row.
void LetterTiles::showRow() {
    const LetterElement* carried = carrying_ ? tiles_[static_cast<std::size_t>(carried_)] : nullptr;
    for (int i = 0; i < kCount; ++i) {
        LetterElement* tile = tiles_[static_cast<std::size_t>(i)];
        if (!tile) continue;
        const int k = round_.slotOf(i);
        // type() skips tiles marked here, so the flag has to follow the round after each change.
        tile->setIsUsed(k >= 0);
        // A tile outside the row isn't moved, so whoever takes one out must also call sendHome.
        if (k < 0) continue;
        tile->setTargetPos(k);
        if (tile != carried) tile->setPosition(slotPosition(k));
    }
}

void LetterTiles::sendHome(LetterElement* tile) {
    tile->setPosition(homePosition(tile->getIndexPos()));
}

// One carry at a time: a second finger changes nothing (the tiles refuse it too).
void LetterTiles::grab(engine::Touch* touch) {
    if (carrying_) return;
    for (int i = 0; i < kCount; ++i) {
        LetterElement* tile = tiles_[static_cast<std::size_t>(i)];
        if (!tile || !tile->containsTouchLocation(touch)) continue;
        board_->reorderChild(tile, kCarriedTileZ);
        carried_ = i;
        touchId_ = touch->getID();
        carrying_ = true;
        // The id is kept so that release can stop this sound when the carry ends.
        soundId_ = audio()->playEffect(kSoundDrag);
        return;
    }
}

void LetterTiles::move(engine::Touch* touch) {
    if (!carrying_ || touch->getID() != touchId_) return;
    // Judged where the player sees the tile: where this move puts it.
    round_.carry(carried_, tiles_[static_cast<std::size_t>(carried_)]->positionAfterMove(touch));
    // The carry can change the order of the row, so the other tiles are placed again around the
    // carried one.
    showRow();
}

void LetterTiles::release(engine::Touch* touch) {
    if (!carrying_ || touch->getID() != touchId_) return;
    // Cleared before showRow runs below; otherwise the dropped tile would still count as carried
    // and wouldn't be put in its slot.
    carrying_ = false;
    audio()->stopEffect(soundId_);
    LetterElement* tile = tiles_[static_cast<std::size_t>(carried_)];
    // Dropped where it is drawn: under the mouse pointer, or above the finger.
    const engine::Vec2 p = tile->positionAfterMove(touch);
    // Both tests are needed: if the touch lifts 12 points away with no move reported in between,
    // hasFollowed is still false, but p is already the carried position and the drop is no tap.
    const bool tap = !tile->hasFollowed() && p == tile->getStartMovePos();
    switch (round_.drop(carried_, p, tap)) {
        case LettersRound::Drop::Appended:
        case LettersRound::Drop::BackToSlot:
            audio()->playEffect(kSoundDrop);
            break;
        case LettersRound::Drop::TakenOut:
        case LettersRound::Drop::Home:
            // showRow places only tiles in the row, so these two outcomes need the move home done
            // here.
            sendHome(tile);
            audio()->playEffect(kSoundBack);
            break;
    }
    showRow();
    board_->reorderChild(tile, kTileZ);
}

bool LetterTiles::type(char letter) {
    for (int i = 0; i < kCount; ++i) {
        LetterElement* tile = tiles_[static_cast<std::size_t>(i)];
        // With two tiles of "e" at home, the first "e" typed takes the one with the lower index,
        // the second takes the other, and a third finds none and returns false.
        if (!tile || tile->getIsUsed() || !tile->getIsActive() || tile->getChar() != letter) continue;
        round_.append(i);
        showRow();
        audio()->playEffect(kSoundDrop);
        return true;
    }
    return false;
}

void LetterTiles::undo() {
    const int last = round_.removeLast();
    // An empty row gives a negative index; nothing moves and no sound plays.
    if (last < 0) return;
    sendHome(tiles_[static_cast<std::size_t>(last)]);
    showRow();
    audio()->playEffect(kSoundBack);
}

void LetterTiles::clear() {
    // Emptied first, so that showRow finds no slot for the tiles and just marks them unused; their
    // places come from sendHome.
    round_.clearRow();
    for (LetterElement* tile : tiles_) {
        if (tile) sendHome(tile);
        audio()->playEffect(kSoundBack);
    }
    showRow();
}
