#pragma once
// Every key the game keeps in the user-defaults store, spelled here once, with
// the type of its value. A key is written as the store spells it: "%i" stands
// for a number, and a key ending in "_p%i" belongs to one profile, its last
// "%i" being the profile's slot (1 to 3); a key without "_p%i" is the device's.
// Some stored names are misspelled ("userRoundLenght", "solo_loose_count"):
// they stay so, since profiles already written use them.
//
// The profile store's tables of defaults are written with these keys, and
// every screen and rule reads and writes through them (see core/Profile.h).
// The letter bags' keys, whose pattern holds a letter, are LetterPool's.
#include <string>

namespace profile {

template <typename T>
struct Key {
    const char* pattern;
};

using IntKey = Key<int>;
using BoolKey = Key<bool>;
using TextKey = Key<std::string>;

namespace keys {

// ---- the device's ----
inline constexpr IntKey currentPlayer{"currentPlayer"};  // the slot in use
inline constexpr BoolKey soundOn{"SoundOn"};
inline constexpr BoolKey initSettingsDone{"initSettingsDone"};        // the first start is behind
inline constexpr BoolKey resetGamePreference{"resetGamePreference"};  // re-initialise at the next start
// The two words of the tips screen and their lengths.
inline constexpr TextKey tips1word{"tips1word"};
inline constexpr IntKey tips1length{"tips1length"};
inline constexpr TextKey tips2word{"tips2word"};
inline constexpr IntKey tips2length{"tips2length"};

// ---- a profile's: pages seen ----
inline constexpr BoolKey firstBootSeen{"firstBootSeen_p%i"};
inline constexpr BoolKey firstWelcomeSeen{"firstWelcomeSeen_p%i"};
inline constexpr BoolKey firstPlayChiffreSeen{"firstPlayChiffreSeen_p%i"};
inline constexpr BoolKey firstPlayLetterSeen{"firstPlayLetterSeen_p%i"};
inline constexpr BoolKey firstPlayDuoSeen{"firstPlayDuoSeen_p%i"};

// ---- identity ----
inline constexpr IntKey userRoundLength{"userRoundLenght_p%i"};  // games per set of a solo match
inline constexpr BoolKey profileCreated{"profileCreated_p%i"};
inline constexpr TextKey userName{"userName_p%i"};
inline constexpr BoolKey userDefaultName{"userDefaultName_p%i"};  // the name is still the default text
inline constexpr IntKey userAvatar{"userAvatar_p%i"};
inline constexpr BoolKey profileUsed{"profileUsed_p%i"};
inline constexpr IntKey unlockedLevel{"unlockedLevel_p%i"};

// ---- statistics ----
inline constexpr IntKey letterPlayCount{"lettre_quick_play_count_p%i"};
inline constexpr IntKey letterLongest8Count{"lettre_quick_mlpl8_count_p%i"};
inline constexpr IntKey letterLongest9Count{"lettre_quick_mlpl9_count_p%i"};
inline constexpr IntKey letterLongest10Count{"lettre_quick_mlpl10_count_p%i"};
inline constexpr IntKey numberPlayCount{"chiffre_quick_play_count_p%i"};
inline constexpr IntKey numberExactCount{"chiffre_quick_lceb_count_p%i"};
inline constexpr IntKey numberClosestCount{"chiffre_quick_lppp_count_p%i"};
inline constexpr IntKey soloPlayCount{"solo_play_count_p%i"};
inline constexpr IntKey soloWinIn2Count{"solo_win_in_2_rounds_count_p%i"};
inline constexpr IntKey soloWinIn3Count{"solo_win_in_3_rounds_count_p%i"};
inline constexpr IntKey soloLossCount{"solo_loose_count_p%i"};
inline constexpr IntKey soloTotalPoints{"solo_total_points_won_p%i"};
inline constexpr IntKey challengePlayCount{"solo_ch_play_count_p%i"};
inline constexpr IntKey challengeWinCount{"solo_ch_win_count_p%i"};
inline constexpr IntKey duoPlayCount{"duo_play_count_p%i"};
inline constexpr IntKey duoWinCount{"duo_win_count_p%i"};

// ---- training rewards ----
inline constexpr BoolKey letters8Under60{"lettre_quick_got_8_under60_p%i"};
inline constexpr BoolKey letters8Under30{"lettre_quick_got_8_under30_p%i"};
inline constexpr BoolKey letters8Under15{"lettre_quick_got_8_under15_p%i"};
inline constexpr BoolKey letters9Under60{"lettre_quick_got_9_under60_p%i"};
inline constexpr BoolKey letters9Under30{"lettre_quick_got_9_under30_p%i"};
inline constexpr BoolKey letters9Under15{"lettre_quick_got_9_under15_p%i"};
inline constexpr BoolKey letters10Under60{"lettre_quick_got_10_under60_p%i"};
inline constexpr BoolKey letters10Under30{"lettre_quick_got_10_under30_p%i"};
inline constexpr BoolKey letters10Under15{"lettre_quick_got_10_under15_p%i"};
inline constexpr BoolKey exactUnder90{"chiffres_quick_lceb_under90_p%i"};
inline constexpr BoolKey exactUnder45{"chiffres_quick_lceb_under45_p%i"};
inline constexpr BoolKey exactUnder25{"chiffres_quick_lceb_under25_p%i"};

// ---- medals and cups ----
inline constexpr IntKey levelMedal{"medal_LVL%i_p%i"};           // the level, 0 to 12
inline constexpr IntKey adversaryMedal{"medal_ADV%i_p%i"};       // the adversary less one, 0 to 9
inline constexpr IntKey challengeCup{"cup_ch%i_p%i"};            // the challenge, 1 to 3
inline constexpr IntKey challengeMedal{"medal_ch%i_LVL%i_p%i"};  // the challenge, then its position 0 to 3

// ---- kept on the device by the desktop and web hosts ----
inline constexpr TextKey achievements{"achievements_p%i"};  // the achievements with their days
inline constexpr TextKey numbersDifficulty{"difficulty_numbers_p%i"};
inline constexpr TextKey lettersDifficulty{"difficulty_letters_p%i"};

// ---- the solo match in progress and the campaign ----
inline constexpr IntKey soloRound{"currentSoloRound_p%i"};
inline constexpr IntKey soloGame{"currentSoloGame_p%i"};
inline constexpr IntKey soloMyScore{"currentSoloMyScore_p%i"};
inline constexpr IntKey soloMyRoundWon{"currentSoloMyRoundWon_p%i"};
inline constexpr IntKey soloP2Score{"currentSoloP2Score_p%i"};
inline constexpr IntKey soloP2RoundWon{"currentSoloP2RoundWon_p%i"};
inline constexpr IntKey adversary{"currentAdversaire_p%i"};
inline constexpr BoolKey soloNewGame{"currentSoloNewGame_p%i"};
inline constexpr IntKey soloLevel{"currentSoloLevel_p%i"};
inline constexpr IntKey soloChallengePos{"currentSoloChallengePos_p%i"};
inline constexpr IntKey soloChallenge{"currentSoloChallenge_p%i"};

// ---- the duo match in progress and its guest ----
inline constexpr IntKey duoRoundLength{"currentDuoRoundLength_p%i"};
inline constexpr IntKey duoRound{"currentDuoRound_p%i"};
inline constexpr IntKey duoGame{"currentDuoGame_p%i"};
inline constexpr IntKey duoMyScore{"currentDuoMyScore_p%i"};
inline constexpr IntKey duoMyRoundWon{"currentDuoMyRoundWon_p%i"};
inline constexpr IntKey duoP2Score{"currentDuoP2Score_p%i"};
inline constexpr IntKey duoP2RoundWon{"currentDuoP2RoundWon_p%i"};
inline constexpr BoolKey duoNewGame{"currentDuoNewGame_p%i"};
inline constexpr BoolKey duoGameConnected{"currentDuoGameConnected_p%i"};
inline constexpr TextKey guestName{"guestName_p%i"};
inline constexpr IntKey guestAvatar{"guestAvatar_p%i"};
inline constexpr BoolKey startsInDuoConnect{"startsInDuoConnect_p%i"};  // this side hosts the connected duo
// The last connected match this device ended, as duo::matchText writes it.
inline constexpr TextKey finishedDuoMatch{"finishedDuoMatch_p%i"};
// The match as it stood when the connected game in flight began, as duo::matchText writes it
// ("" when no game is in flight: the last one was counted alike on both devices).
inline constexpr TextKey duoGameInFlight{"currentDuoGameInFlight_p%i"};

// ---- the daily challenge ----
inline constexpr TextKey dailyDays{"dailyDays_p%i"};         // the days played
inline constexpr TextKey dailyResult{"dailyResult_%i_p%i"};  // the result of a day, by its number
inline constexpr TextKey dailyPending{"dailyPending_p%i"};   // the days whose result is still to be sent
inline constexpr IntKey dailyStarted{"dailyStarted_p%i"};    // the day of a challenge begun and not finished
inline constexpr BoolKey dailyFirst{"daily_first_p%i"};
inline constexpr BoolKey dailyStreak7{"daily_streak7_p%i"};
inline constexpr BoolKey dailyStreak30{"daily_streak30_p%i"};

}  // namespace keys

}  // namespace profile
