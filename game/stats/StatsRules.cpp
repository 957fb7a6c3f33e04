#include "stats/StatsRules.h"

#include <cstdint>

#include "core/Achievements.h"
#include "core/Profile.h"
#include "daily/DailyStore.h"
#include "match/FeedbackRules.h"

namespace stats {

namespace keys = profile::keys;

const std::array<StatLine, kLineCount> kLines = {{
    {"StatsName", LineStyle::Name, 500, nullptr, -1},
    {"StatsTrainLettresTitle", LineStyle::Title, 420, nullptr, -1},
    {"StatsTrainLettresCount", LineStyle::Count, 360, keys::letterPlayCount.pattern, -1},
    {"StatsTrainLettresM8", LineStyle::Count, 320, keys::letterLongest8Count.pattern, 2},
    {"StatsTrainLettresM9", LineStyle::Count, 280, keys::letterLongest9Count.pattern, 2},
    {"StatsTrainLettresM10", LineStyle::Count, 240, keys::letterLongest10Count.pattern, 2},
    {"StatsTrainChiffresTitle", LineStyle::Title, 160, nullptr, -1},
    {"StatsTrainChiffresCount", LineStyle::Count, 100, keys::numberPlayCount.pattern, -1},
    {"StatsTrainChiffresLCEB", LineStyle::Count, 60, keys::numberExactCount.pattern, 7},
    {"StatsTrainChiffresLPPP", LineStyle::Count, 20, keys::numberClosestCount.pattern, 7},
    {"StatsSoloTitle", LineStyle::Title, -60, nullptr, -1},
    {"StatsSoloCount", LineStyle::Count, -120, keys::soloPlayCount.pattern, -1},
    {"StatsSoloMatchesWon2", LineStyle::Count, -160, keys::soloWinIn2Count.pattern, 11},
    {"StatsSoloMatchesWon3", LineStyle::Count, -200, keys::soloWinIn3Count.pattern, 11},
    {"StatsSoloMatchesLost", LineStyle::Count, -240, keys::soloLossCount.pattern, 11},
    {"StatsSoloPointsWon", LineStyle::Count, -280, keys::soloTotalPoints.pattern, -1},
    {"StatsSoloCHTitle", LineStyle::Title, -360, nullptr, -1},
    {"StatsSoloCHCount", LineStyle::Count, -420, keys::challengePlayCount.pattern, -1},
    {"StatsSoloCHWon", LineStyle::Count, -460, keys::challengeWinCount.pattern, -1},
    {"StatsDuoTitle", LineStyle::Title, -540, nullptr, -1},
    {"StatsDuoCount", LineStyle::Count, -600, keys::duoPlayCount.pattern, -1},
    {"StatsDuoWon", LineStyle::Count, -640, keys::duoWinCount.pattern, 20},
    // A little closer to the duo's lines, so that five presses of an arrow reach the end.
    {"StatsDailyTitle", LineStyle::Title, -716, nullptr, -1},
    {"StatsDailyCount", LineStyle::Count, -776, nullptr, -1, DailyValue::Days},
    {"StatsDailyStreak", LineStyle::Count, -816, nullptr, -1, DailyValue::Streak},
    {"StatsDailyBestStreak", LineStyle::Count, -856, nullptr, -1, DailyValue::BestStreak},
    {"StatsDailyAverage", LineStyle::Count, -896, nullptr, -1, DailyValue::AveragePoints},
}};

std::string frenchAverage(int total, int count) {
    if (count <= 0) return "0";
    // Tenths, rounded half up, in 64 bits.
    const std::int64_t tenths = (static_cast<std::int64_t>(total) * 20 + count) / (2 * count);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "," + std::to_string(tenths % 10);
    return text;
}

int percentage(int count, int total) {
    // Also keeps the division below from dividing by zero. The fraction is dropped: 2 of 3 is 200
    // / 3 = 66.
    if (total <= 0) return 0;
    // In 64 bits: a count near the top of an int times 100 still fits.
    return static_cast<int>(static_cast<std::int64_t>(count) * 100 / total);
}

std::array<std::string, kLineCount> statTexts(const engine::UserDefault& store, int slot,
                                              const std::function<std::string(const std::string&)>& text,
                                              const daily::Day& today) {
    const daily::Summary days = daily::summarize(store, slot, today);
    std::array<int, kLineCount> counts{};
    for (int i = 0; i < kLineCount; ++i)
        if (kLines[i].storeKey)
            counts[i] = store.getIntegerForKey(achievements::fillKey(kLines[i].storeKey, {slot}));

    std::array<std::string, kLineCount> texts;
    for (int i = 0; i < kLineCount; ++i) {
        const StatLine& line = kLines[i];
        const std::string format = text(line.textKey);
        if (line.daily == DailyValue::AveragePoints) {
            texts[i] = feedback::formatText(format, {frenchAverage(days.totalPoints, days.days)});
        } else if (line.daily != DailyValue::None) {
            const int value = line.daily == DailyValue::Days     ? days.days
                              : line.daily == DailyValue::Streak ? days.streak
                                                                 : days.bestStreak;
            texts[i] = feedback::formatText(format, {value});
        } else if (line.style == LineStyle::Name) {
            texts[i] =
                feedback::formatText(format, {store.getStringForKey(profile::slotted(keys::userName, slot))});
        } else if (!line.storeKey) {
            texts[i] = format;
        } else if (line.shareOf < 0) {
            texts[i] = feedback::formatText(format, {counts[i]});
        } else {
            texts[i] = feedback::formatText(format, {counts[i], percentage(counts[i], counts[line.shareOf])});
        }
    }
    return texts;
}

}  // namespace stats
