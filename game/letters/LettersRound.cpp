/*
 * Moves one letters round through its draw and its answer row, as plain state with no drawing.
 * During the draw, `passTurn` moves the place on and says who chooses next. During the entry,
 * `row_` holds tile indices and its first `count_` places are in use. `carry` reorders the row
 * while a tile moves, and `drop` settles it on release.
 */
#include "letters/LettersRound.h"

#include <cctype>

engine::Rect LettersRound::dropRect(int i) {
    // Squares are 90 wide at a step of 94: slot 0 spans x 14 to 104 and slot 1 starts at 108, so a
    // point at 106 is in no slot.
    return engine::Rect(14.0f + 94.0f * static_cast<float>(i), kAnswerRowY - 46, 90, 90);
}

void LettersRound::showAll(const std::string& letters) {
    for (int k = 0; k < kLetterCount && k < static_cast<int>(letters.size()); ++k) {
        const char letter = letters[static_cast<std::size_t>(k)];
        show(k, letter);
        count(LetterDraw::isVowel(letter) ? LetterDraw::kVowel : LetterDraw::kConsonant);
    }
}

bool LettersRound::chooseFirst(int gamesPlayed, bool startsBetweenDevices) {
    secondChooses_ = LetterDraw::secondPlayerChoosesFirst(gamesPlayed);
    // The two devices must hold opposite values, or both would wait or both would choose.
    if (isConnected() && !startsBetweenDevices) secondChooses_ = !secondChooses_;
    return secondChooses_;
}

LettersRound::Turn LettersRound::passTurn() {
    next();
    if (full()) return Turn::DrawOver;
    if (!secondChooses_) {
        secondChooses_ = true;
        return Turn::Second;
    }
    // In solo the flag stays true here; the scene clears it once the computer's pick is finished.
    if (isDuo()) secondChooses_ = false;
    return Turn::Player1;
}

std::string LettersRound::spokenLetters() const {
    std::string said;
    for (const char c : letters_)
        said += (said.empty() ? "" : ", ") +
                std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return said;
}

int LettersRound::slotOf(int tile) const {
    for (int k = 0; k < count_; ++k)
        if (row_[static_cast<std::size_t>(k)] == tile) return k;
    return -1;
}

std::string LettersRound::word() const {
    std::string word;
    for (int k = 0; k < count_; ++k)
        word += letters_[static_cast<std::size_t>(row_[static_cast<std::size_t>(k)])];
    return word;
}

void LettersRound::append(int tile) {
    if (count_ >= kLetterCount) return;
    row_[static_cast<std::size_t>(count_++)] = tile;
}

int LettersRound::removeLast() {
    if (count_ < 1) return -1;
    return row_[static_cast<std::size_t>(--count_)];
}

void LettersRound::removeAt(int k) {
    for (int j = k; j < count_ - 1; ++j)
        row_[static_cast<std::size_t>(j)] = row_[static_cast<std::size_t>(j + 1)];
    --count_;
}

void LettersRound::insertAt(int k, int tile) {
    for (int j = count_ - 1; j >= k; --j)
        row_[static_cast<std::size_t>(j + 1)] = row_[static_cast<std::size_t>(j)];
    row_[static_cast<std::size_t>(k)] = tile;
    ++count_;
}

void LettersRound::carry(int tile, engine::Vec2 at) {
    const int t = slotOf(tile);
    if (t >= 0 && !dropRect(t).containsPoint(at)) {
        // One neighbour at a time: it takes the tile's slot, the tile takes its own.
        int neighbour = -1;
        if (t > 0 && dropRect(t - 1).containsPoint(at))
            neighbour = t - 1;
        else if (t < count_ - 1 && dropRect(t + 1).containsPoint(at))
            neighbour = t + 1;
        // Further away than a neighbour, the tile leaves first and is inserted below. With A B C
        // D, carrying A over slot 2 leaves B C D, then gives B C A D. Over slot 3, now free, it
        // stays out until `drop` appends it.
        if (neighbour >= 0)
            std::swap(row_[static_cast<std::size_t>(t)], row_[static_cast<std::size_t>(neighbour)]);
        else
            removeAt(t);
    }
    if (slotOf(tile) >= 0 || count_ < 1) return;
    for (int i = 0; i < count_; ++i) {
        if (!dropRect(i).containsPoint(at)) continue;
        insertAt(i, tile);
        return;
    }
}

LettersRound::Drop LettersRound::drop(int tile, engine::Vec2 at, bool tap) {
    const int t = slotOf(tile);
    if (tap && t >= 0) {
        removeAt(t);
        return Drop::TakenOut;
    }
    bool overFreeSlot = false;
    for (int i = count_; i < kLetterCount; ++i)
        if (dropRect(i).containsPoint(at)) overFreeSlot = true;
    if ((tap || overFreeSlot) && t < 0) {
        // Always to the first free slot, whichever free slot it was dropped on.
        append(tile);
        return Drop::Appended;
    }
    return t >= 0 ? Drop::BackToSlot : Drop::Home;
}
