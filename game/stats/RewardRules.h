#pragma once
// The rewards list: the profile's training medals, its two-set wins against
// each solo adversary and the four cups of each challenge, each with the text
// of a reward won or still to win and its medal, cup or empty frame, under a
// header and four section titles. Plain rules, no screen.
#include <string>
#include <vector>

#include "engine/UserDefault.h"

namespace rewards {

enum class LineKind {
    Header,  // the player's trophies, centred
    Title,   // a section title
    Reward,  // one reward, won or still to win
};

struct RewardLine {
    LineKind kind;
    std::string textKey;  // the header's text is a format of the player's name
    std::string picture;  // the medal or cup when won, else the empty frame
    bool won;             // rewards only
    float y;              // the label's height before any scrolling
};

inline constexpr int kLineCount = 39;
inline constexpr const char* kEmptyFrame = "GFX/RECOMPENSES/ct_rewards_none.png";
// Where a line's picture stands: at this x, level with the middle of its text (one line or two).
inline constexpr float kPictureX = 220;
inline constexpr float kPictureRise = 0;

// The 39 lines in list order, top to bottom, for the profile in `slot`.
std::vector<RewardLine> rewardLines(const engine::UserDefault& store, int slot);

}  // namespace rewards
