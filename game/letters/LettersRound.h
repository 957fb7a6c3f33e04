#pragma once
// A letters round as plain state, moved by the screen one step at a time.
//
// The draw: ten letters, each a consonant or a vowel, chosen in turns (or
// all at once in training); the counts of each kind decide which choices
// stay open (LetterDraw). The entry: the answer row holds drawn tiles in
// word order. A tile tapped or dropped on a free slot goes to the end of the
// row; a placed tile carried over a neighbour's slot changes places with it,
// carried over an occupied slot further away it is inserted there (the
// others move one slot right), carried off the row it leaves it (the others
// close up); a placed tile tapped leaves the row. The undo step takes back
// the last tile of the row.
//
// Around them: the mode (training, a solo match or challenge, a duo on one
// device or between two), the duo's turns (round/DuoTurns.h) and the
// validation, once per entry. The thinking time is the round timer's.
#include <array>
#include <string>

#include "engine/Geometry.h"
#include "letters/LetterDraw.h"
#include "round/DuoTurns.h"
#include "round/RoundMode.h"

class LettersRound : public RoundMode {
  public:
    static constexpr int kLetterCount = 10;
    static constexpr float kAnswerRowY = 230;

    explicit LettersRound(RoundMode mode = RoundMode::Training) : RoundMode(mode) {}

    // ---- the draw ----
    const std::string& letters() const { return letters_; }
    int drawn() const { return drawn_; }
    int consonants() const { return consonants_; }
    int vowels() const { return vowels_; }
    // A letter of `kind` (LetterDraw::kConsonant or kVowel) is taken from the bag.
    void count(int kind) { ++(kind == LetterDraw::kVowel ? vowels_ : consonants_); }
    // The letter shown in the next place of the row; `next` moves on to the place after.
    void show(char letter) { letters_[static_cast<std::size_t>(drawn_)] = letter; }
    void show(int place, char letter) { letters_[static_cast<std::size_t>(place)] = letter; }
    void next() { ++drawn_; }
    // A whole draw given (the day's letters): each letter shown in its place
    // and counted as a vowel or a consonant; the row waits for its entry.
    void showAll(const std::string& letters);
    bool full() const { return drawn_ >= kLetterCount; }
    LetterDraw::Open openChoices() const { return LetterDraw::openChoices(consonants_, vowels_); }
    // Whose turn it is to choose: the second player (the computer or the guest) or player 1.
    bool secondChooses() const { return secondChooses_; }
    void setSecondChooses(bool second) { secondChooses_ = second; }
    bool choosing() const { return choosing_; }
    // Who chooses first: the second player in the games LetterDraw says, out of
    // `gamesPlayed` of the set; between two devices the other way round on the
    // device that does not start. True when the second player does.
    bool chooseFirst(int gamesPlayed, bool startsBetweenDevices);
    // A chosen letter is in: the turn passes. The draw may be over; in a duo
    // the guest's or partner's turn goes back to player 1, as the computer's
    // does once the screen has shown its pick.
    enum class Turn { DrawOver, Player1, Second };
    Turn passTurn();
    // The draw as a screen reader says it: "A, B, C".
    std::string spokenLetters() const;

    // ---- the entry ----
    void startEntry() { choosing_ = false; }
    int answerCount() const { return count_; }
    // The tile (index in the draw) in answer slot k; -1 for a free slot.
    int tileAt(int k) const { return k >= 0 && k < count_ ? row_[static_cast<std::size_t>(k)] : -1; }
    // The slot of a tile, -1 when it is not in the row.
    int slotOf(int tile) const;
    // The row's letters in word order.
    std::string word() const;

    void append(int tile);
    int removeLast();  // the tile taken back, -1 when the row is empty
    void clearRow() { count_ = 0; }
    // The carried tile stands at `at` (where it is drawn, in the reference frame).
    void carry(int tile, engine::Vec2 at);
    // The carried tile is let go at `at`; `tap` when it never left its place.
    enum class Drop {
        TakenOut,    // a placed tile tapped: it goes home
        Appended,    // to the end of the row
        BackToSlot,  // a placed tile goes back to its slot
        Home,        // dropped elsewhere
    };
    Drop drop(int tile, engine::Vec2 at, bool tap);
    // The drop rectangle of answer slot i: the slot's own square.
    static engine::Rect dropRect(int i);

    // ---- validating ----
    // False when a validation is under way already.
    bool validate() {
        if (validating_) return false;
        validating_ = true;
        return true;
    }
    void validated() { validating_ = false; }
    bool validating() const { return validating_; }
    int duoPhase() const { return duoPhase_; }
    void endThinking() { duoPhase_ = DuoTurns::kPlayer1Enters; }
    void handOver() { duoPhase_ = DuoTurns::kPlayer2Enters; }

  private:
    void removeAt(int k);
    void insertAt(int k, int tile);

    std::string letters_ = std::string(kLetterCount, ' ');
    int drawn_ = 0, consonants_ = 0, vowels_ = 0;
    bool secondChooses_ = false;
    bool choosing_ = true;
    std::array<int, kLetterCount> row_{};
    int count_ = 0;
    bool validating_ = false;
    int duoPhase_ = DuoTurns::kThinking;
};
