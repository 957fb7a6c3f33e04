// Checks on the game's real texts file against the record of the keys the game
// looks up (assets/manifest/texts.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/FrenchText.h"
#include "core/LocalizedStrings.h"

namespace {

const std::string kStringsPath = ZORM_TEST_SOURCE_DIR "/assets/locale/fr/localizable.strings";
const std::string kManifestPath = ZORM_TEST_SOURCE_DIR "/assets/manifest/texts.txt";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> splitLines(const std::string& content) {
    std::vector<std::string> lines;
    std::istringstream in(content);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Definition {
    int lineNumber;
    std::string key;
    std::string rawText;  // as written between the quotes
};

// The printf conversions of a format, one letter each: i for %i or %d, f for
// %f / %e / %g (with any flags, width or precision), s for %s; "%%" is a plain
// percent sign and anything else a '?'.
std::string conversions(const std::string& format) {
    std::string found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        ++i;
        if (i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos) ++i;
        while (i < format.size() && (std::isdigit(static_cast<unsigned char>(format[i])) || format[i] == '.'))
            ++i;
        const char type = i < format.size() ? format[i] : '\0';
        if (type == 'i' || type == 'd')
            found += 'i';
        else if (type == 'f' || type == 'e' || type == 'g')
            found += 'f';
        else if (type == 's')
            found += 's';
        else
            found += '?';
    }
    return found;
}

// The text as a screen shows it at its widest: names and words of ten
// characters, numbers of three digits, the longer form of "{singular|plural}".
std::string widestFilling(const std::string& withGroups) {
    static const std::regex group(R"(\{([^{}|]*)\|([^{}|]*)\})");
    std::string format;
    std::sregex_iterator g(withGroups.begin(), withGroups.end(), group), none;
    std::size_t from = 0;
    for (; g != none; ++g) {
        format += withGroups.substr(from, g->position() - from);
        format += (*g)[1].length() > (*g)[2].length() ? (*g)[1].str() : (*g)[2].str();
        from = g->position() + g->length();
    }
    format += withGroups.substr(from);
    static const std::regex conversion(R"(%[-+ #0]*[0-9.]*[idfegs])");
    std::string filled;
    std::sregex_iterator it(format.begin(), format.end(), conversion), end;
    std::size_t last = 0;
    for (; it != end; ++it) {
        filled += format.substr(last, it->position() - last);
        filled += it->str().back() == 's' ? std::string(10, 'M') : std::string("999");
        last = it->position() + it->length();
    }
    filled += format.substr(last);
    return std::regex_replace(filled, std::regex("%%"), "%");
}

std::size_t characterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char byte : utf8)
        if ((byte & 0xC0) != 0x80) ++count;
    return count;
}

// Lines the text takes: explicit line breaks always; in a text box, words also
// wrap at the box's width. A word wider than the width does not fit at all.
int lineCount(const std::string& text, std::size_t width, bool wraps, bool* fits) {
    int lines = 0;
    *fits = true;
    for (const std::string& paragraph : splitLines(text + "\n")) {
        ++lines;
        if (!wraps) {
            if (characterCount(paragraph) > width) *fits = false;
            continue;
        }
        std::istringstream words(paragraph);
        std::size_t used = 0;
        for (std::string word; words >> word;) {
            const std::size_t length = characterCount(word);
            if (length > width) *fits = false;
            if (used == 0) {
                used = length;
            } else if (used + 1 + length <= width) {
                used += 1 + length;
            } else {
                ++lines;
                used = length;
            }
        }
    }
    return lines;
}

class TextsFile : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        content_ = new std::string(readFile(kStringsPath));
        texts_ = new LocalizedStringMap(parseLocalizedStrings(*content_));
        definitions_ = new std::vector<Definition>;
        malformed_ = new std::vector<std::string>;
        static const std::regex definition(R"re(^"([^"]+)" = "([^"]*)";$)re");
        int number = 0;
        for (const std::string& line : splitLines(*content_)) {
            ++number;
            std::smatch match;
            if (line.empty() || line.rfind("//", 0) == 0) continue;
            if (std::regex_match(line, match, definition))
                definitions_->push_back({number, match[1], match[2]});
            else
                malformed_->push_back(std::to_string(number) + ": " + line);
        }
        manifest_ = new std::vector<std::string>;
        for (const std::string& line : splitLines(readFile(kManifestPath)))
            if (!line.empty() && line[0] != '#') manifest_->push_back(line);
    }
    static void TearDownTestSuite() {
        delete content_;
        delete texts_;
        delete definitions_;
        delete malformed_;
        delete manifest_;
    }

    static std::string* content_;
    static LocalizedStringMap* texts_;
    static std::vector<Definition>* definitions_;
    static std::vector<std::string>* malformed_;
    static std::vector<std::string>* manifest_;
};

std::string* TextsFile::content_ = nullptr;
LocalizedStringMap* TextsFile::texts_ = nullptr;
std::vector<Definition>* TextsFile::definitions_ = nullptr;
std::vector<std::string>* TextsFile::malformed_ = nullptr;
std::vector<std::string>* TextsFile::manifest_ = nullptr;

TEST_F(TextsFile, EveryLineIsBlankACommentOrOneDefinition) {
    ASSERT_FALSE(content_->empty()) << "cannot read " << kStringsPath;
    for (const std::string& line : *malformed_) ADD_FAILURE() << "not a definition: " << line;
}

TEST_F(TextsFile, NoTextContainsACommentOrAnEqualsSign) {
    // Either would silently cut the text short when the file is read.
    for (const Definition& d : *definitions_) {
        EXPECT_EQ(d.rawText.find("//"), std::string::npos) << "line " << d.lineNumber << ": " << d.key;
        EXPECT_EQ(d.rawText.find('='), std::string::npos) << "line " << d.lineNumber << ": " << d.key;
        std::string expected = d.rawText;
        Replace(expected, "_RC_", "\n");
        EXPECT_EQ(lookupLocalizedString(*texts_, d.key), expected) << "line " << d.lineNumber;
    }
}

TEST_F(TextsFile, TextsUseTheFrenchSpacesOfPunctuation) {
    // A narrow no-break space before ; ! ?, a no-break space before : and inside
    // « », so that no sign is left alone at the start of a line.
    for (const Definition& d : *definitions_)
        EXPECT_EQ(french::typeset(d.rawText), d.rawText) << "line " << d.lineNumber << ": " << d.key;
}

TEST_F(TextsFile, TextsUseTheTypographicApostropheAndEllipsis) {
    for (const Definition& d : *definitions_) {
        EXPECT_EQ(d.rawText.find('\''), std::string::npos)
            << "line " << d.lineNumber << ": " << d.key << ": ’";
        EXPECT_EQ(d.rawText.find("..."), std::string::npos)
            << "line " << d.lineNumber << ": " << d.key << ": …";
    }
}

TEST_F(TextsFile, NoKeyIsDefinedTwice) {
    std::map<std::string, int> firstLine;
    for (const Definition& d : *definitions_) {
        const auto [at, inserted] = firstLine.emplace(d.key, d.lineNumber);
        EXPECT_TRUE(inserted) << d.key << " on lines " << at->second << " and " << d.lineNumber;
    }
}

TEST_F(TextsFile, DefinesExactlyTheKeysTheGameUses) {
    ASSERT_FALSE(manifest_->empty()) << "cannot read " << kManifestPath;
    std::set<std::string> listed;
    for (const std::string& key : *manifest_) {
        EXPECT_TRUE(listed.insert(key).second) << key << " is listed twice in texts.txt";
        EXPECT_TRUE(texts_->count(key)) << key << " has no text";
    }
    for (const auto& [key, text] : *texts_) EXPECT_TRUE(listed.count(key)) << key << " is not in texts.txt";
}

// The arguments each screen passes to a format text, in order.
std::map<std::string, std::string> expectedConversions() {
    std::map<std::string, std::string> formats = {
        {"DuoPlayerAnswer", "s"},
        {"DuoConnectInviteBody", "ss"},
        {"DuoConnectInviteText", "s"},
        {"DuoConnectInviteCopied", "s"},
        {"DuoPartnerAway", "ss"},
        {"DuoPartnerBack", "s"},
        {"DuoPartnerGone", "s"},
        {"HelpCreditTeam", "s"},
        {"TimerSecondsLeft", "i"},
        {"GHP1WinRound", "si"},
        {"GHP2WinRound", "si"},
        {"GHP1WinGame", "s"},
        {"GHDuoCountsDiffer", "s"},
        {"GHP2WinGame", "s"},
        {"GHP1WinMedal", "s"},
        {"GHNewAdvText", "s"},
        {"GHroundCount", "i"},
        {"GHNextChiffres", "ii"},
        {"GHNextLettres", "ii"},
        {"GHscoreFormat", "i"},
        {"FeedBackSceneCH_Goal", "i"},
        {"FeedBackSceneCH_BestResu", "i"},
        {"FeedBackSceneCH_Solution", "i"},
        {"FeedBackSceneCHAnswer", "i"},
        {"FeedBackSceneLT_LongCount", "i"},
        {"FeedBackSceneLT_BestResu", "si"},
        {"FeedBackSceneLTAnswer", "s"},
        {"FeedBackSceneLTevalBad", "i"},
        {"FeedBackScenePoints", "i"},
        {"FeedBackScenePointsFor", "s"},
        {"FeedBackSceneWin", "s"},
        {"DetailsSceneAdvCHTitle", "s"},
        {"DetailsSceneWordCount", "ii"},
        {"SoloLevelTitleMatch", "s"},
        {"SoloSceneLVLRound", "i"},
        {"SoloLooseProgressText", "s"},
        {"StatsName", "s"},
        {"StatsTrainLettresCount", "i"},
        {"StatsTrainLettresM8", "if"},
        {"StatsTrainLettresM9", "if"},
        {"StatsTrainLettresM10", "if"},
        {"StatsTrainChiffresCount", "i"},
        {"StatsTrainChiffresLCEB", "if"},
        {"StatsTrainChiffresLPPP", "if"},
        {"StatsSoloCount", "i"},
        {"StatsSoloMatchesWon2", "if"},
        {"StatsSoloMatchesWon3", "if"},
        {"StatsSoloMatchesLost", "if"},
        {"StatsSoloPointsWon", "i"},
        {"StatsSoloCHCount", "i"},
        {"StatsSoloCHWon", "i"},
        {"StatsDuoCount", "i"},
        {"StatsDuoWon", "if"},
        {"StatsDailyCount", "i"},
        {"StatsDailyStreak", "i"},
        {"StatsDailyBestStreak", "i"},
        {"StatsDailyAverage", "s"},
        {"RewardsName", "s"},
        {"PrifileTotalTrainingCount", "i"},
        {"PrifileSoloAgainst", "s"},
        {"PrifileDuoAgainst", "s"},
        {"TipsSceneTexte", "s"},
        {"WelcomeSceneTitle", "s"},
        {"AchievementTitle_ZORM_CLA_GAGNE_EN_2M_ADV", "s"},
        {"AchievementTitle_ZORM_CLA_GAGNE_EN_2M_ADV_F", "s"},
        {"LettresP2Turn", "s"},
        {"AchievementUnlockedOn", "s"},
        {"HostNoBrowserText", "s"},
        {"SaveFailedText", "s"},
        {"DictionaryUnreadableText", "s"},
        {"DuoConnectFound", "s"},
        {"DuoConnectAskPartner", "s"},
        {"DuoConnectAskPartnerMarked", "sss"},
        {"DuoConnectAwaitAnswer", "s"},
        {"DuoConnectDeclined", "s"},
        {"DuoConnectPartnerCaughtUp", "s"},
        {"DuoSceneHostChoosesCount", "s"},
        {"DuoSceneWaitHost", "s"},
        {"SpeakNumbersDraw", "si"},
        {"SpeakLettersDraw", "s"},
        {"DailySceneStreak", "ii"},
        {"DailySceneResultTitle", "s"},
        {"DailySceneTarget", "is"},
        {"DailySceneLetters", "s"},
        {"DailySceneYourWord", "si"},
        {"DailySceneRefusedWord", "s"},
        {"DailySceneLongestWords", "s"},
        {"DailySceneSummary", "iii"},
        {"DailyScenePractice", "ii"},
        {"DailyScenePracticeOnly", "i"},
        {"DailySceneBestStreak", "i"},
        {"DailyRankingTitle", "s"},
        {"DailyRankingPlace", "si"},
        {"DailyRankingNotRanked", "i"},
        {"DailyRankingPoints", "i"},
        {"DailyRankingSeconds", "i"},
    };
    for (const char* family : {"FeedBackSceneLTevalMLPL_", "FeedBackSceneLTevalMLPL-1_",
                               "FeedBackSceneLTevalMLPL-2_", "FeedBackSceneLTeval_"})
        for (int phrasing = 0; phrasing < 3; ++phrasing) formats[family + std::to_string(phrasing)] = "i";
    return formats;
}

TEST_F(TextsFile, FormatsTakeTheArgumentsTheScreensPass) {
    const std::map<std::string, std::string> formats = expectedConversions();
    for (const auto& [key, expected] : formats) {
        ASSERT_TRUE(texts_->count(key)) << key;
        EXPECT_EQ(conversions(texts_->at(key)), expected) << key << ": " << texts_->at(key);
    }
    // Every other text is shown as it is: a percent sign there would be shown
    // literally, or misread by a screen that formats it anyway.
    for (const auto& [key, text] : *texts_) {
        if (formats.count(key)) continue;
        EXPECT_EQ(text.find('%'), std::string::npos) << key << ": " << text;
    }
}

struct Fit {
    const char* keys;   // regular expression over the key
    std::size_t width;  // characters a line
    int maxLines;       // lines the label has room for
    bool wraps;         // a text box wraps words; a plain label only breaks at line breaks
};

// Room each label has, from its font size S and box (or free) width w: about
// 1.9 * w / S characters a line.
const std::vector<Fit> kFits = {
    // Names: the challenge roster spaces them 140 apart at size 28; a profile name
    // field holds 8 characters.
    {"AdversaireName\\d\\d", 9, 1, false},
    {"playerName|guestName", 8, 1, false},
    {"AdversaireBio\\d\\d", 33, 6, true},
    // Titles across the screen.
    {"GameHandlerTitle.*|FeedBackScene(Train|Solo|Duo|DuoC)Title(CH|LT)|DuoSceneTitle.*|DuoConnectTitle|"
     "SoloSelectTitle|SoloSelectSubTitle|TimeSelectTitle|ChiffresSceneWaitTitle|ChiffresSceneDuoTitle|"
     "DetailsScene(BestCH|AdvCH|BestLT)Title|SoloLooseProgressTitle|CreateProfileResetGamesTitle|"
     "ResetProfileScene(Sub)?Title|menuExitText|ChiffresSceneDuoTexte|DuoPlayerAnswer|FeedBackScenePoints.*|"
     "GHscoreFormat",
     43, 1, false},
    {"StatSceneTitle|RewardSceneTitle|SelectProfileSceneTitle|CreateProfileSceneTitle2?|TipsSceneTitle|"
     "WelcomeSceneTitle|Help.*Title|ShareSceneTitle|DetailsSceneWordCount",
     37, 1, false},
    {"SoloSceneTitle|LettresSceneChoixLettres|GHNextGame|GHNext(Chiffres|Lettres)|FeedBackSceneDraw|"
     "FeedBackSceneWin",
     34, 1, false},
    {"ChiffresQuitSceneTitle|LettresSceneQuitTitle|menuExitTitle", 31, 1, false},
    {"CreateProfileSceneSubTitle", 65, 1, false},
    // Centred lines at size 38.5.
    {"GHDrawRound|GHP[12]WinRound|GHroundCount|GHNewAdvTitle|DuoQuitText|SoloLooseProgressText|"
     "CreateProfileResetGamesText|ResetProfileSceneText|WelcomeSceneFirstText|TipsSceneTexte|"
     "DuoConnectedWait|DuoSceneNewGame|DuoSceneContinuGame.*|DuoSceneStartConnected|DuoSceneHostChoosesCount|"
     "DuoSceneWaitHost|DuoConnectAskPartner(Marked)?|"
     "FeedBackSceneCH(_Goal|_BestLCEB|_BestResu|_Solution|Answer)|FeedBackSceneLT(_PLong|_BestResu|Answer)|"
     "RewardsName|StatsName",
     47, 3, false},
    // Text boxes.
    {"ChiffresSceneWaitTexte", 43, 11, true},
    {"ChiffresQuitSceneText|LettresSceneQuitText", 45, 3, true},
    {"GHP[12]WinGame|GHDuoCountsDiffer|GHP1WinMedal|GHNewRound|GHNewAdvText|GHFinishChallenge(Cup)?Text", 35,
     3, true},
    {"FeedBackScene(CHeval|LTeval).*", 24, 5, true},
    {"Help.*TextesP\\d(Click)?|Help(Chiffres|Lettres)TextesClavier", 40, 12, true},
    {"HelpCreditTeam", 40, 3, true},
    {"HelpCreditTeamDefault", 30, 1, true},
    {"DuoConnect(Text|TryingToConnect|BadNew|BadContinu|Searching|Found|NoPartner|Refused|Lost|AwaitAnswer|"
     "Declined|PartnerCaughtUp)(Click)?",
     36, 12, true},
    // The duo server's way in: a box 680 x 180 at 28 over its buttons (the statuses of a
    // search also show there), and the invitation's code at 96.
    {"DuoConnectOnlineCodePlaceholder", 8, 1, false},
    {"DuoConnect(ChooseText|Online.*|UnknownCode|RoomFull|Unreachable|TooManyAttempts|Outdated|"
     "ServerOutdated|Untrusted|"
     "InviteCopied)",
     46, 5, true},
    // The lost partner's panel: a box 800 x 360 at 38.5, both texts in it.
    {"DuoPartnerLost(MatchKept)?|DuoPartnerGone", 39, 3, true},
    // The away banner: 560 x 80 at 28.
    {"DuoPartner(Away|Back)|DuoOwnReconnecting", 38, 2, true},
    {"FirstPlaySceneContinue(Click)?", 60, 1, false},
    {"TimerSecondsLeft", 6, 1, false},
    {"Rewards(Train|Solo).*(After|Before|Lvl\\d)", 32, 3, true},
    // Labels that share their row with pictures or buttons.
    {"FeedBackScene(CH|LT)_(LCEB|LRLPP|PProche|Loin|PasMieux|LMLPL|LongCount|Bad|NoWord|NoValidWord)", 19, 1,
     false},
    {"FeedBackScene(Solution|Words|Details)Button", 10, 1, false},
    {"ChiffresSceneDuoWait", 20, 3, false},
    {"LettresSceneDuoWait", 27, 3, false},
    {"LettresP1Turn", 21, 1, false},
    // With the longest name there is (the 8 characters of the name field, or Archibald): 23 at most.
    {"LettresP2Turn", 24, 1, false},
    {"FirstPlaySceneClavier(Chiffres|Lettres)", 80, 1, false},
    {"SoloSelect(DuoMode|SoloMode|ConinuDuo)", 17, 1, false},
    {"CreateProfileSceneGameCount", 14, 2, false},
    {"Prifile.*|SelectProfileSceneInfoNoProfile", 37, 1, false},
    {"Stats(Train|Solo|Duo|Daily).*", 38, 1, false},
    {"Rewards(TrainLettres|TrainChiffres|Solo|SoloChallenge)Title", 29, 1, false},
    {"SoloLevelTitle.*", 23, 1, false},
    {"SoloSceneLVL.*", 28, 1, false},
    // The achievements screen's lines (boxes 540 wide at 22 and 20), its title, the banner's heading.
    {"AchievementTitle_.*", 46, 1, true},
    {"AchievementUnlockedOn|AchievementLocked", 51, 1, true},
    {"AchievementsSceneTitle", 37, 1, false},
    {"AchievementUnlockedBanner", 53, 1, true},
    // The message over a screen whose page the desktop could not open.
    {"HostNoBrowserTitle", 34, 1, true},
    {"HostNoBrowserText", 44, 5, true},
    // The message of a save that failed, over any screen (the folder's name takes a line or two).
    {"SaveFailedTitle|DictionaryUnreadableTitle", 34, 1, true},
    {"SaveFailedText|DictionaryUnreadableText", 44, 3, true},
    // The daily challenge: titles, the intro's boxes (820 wide at 32), the cards'
    // lines (420 wide at 22 and 20, the calculation headings 200 wide), the share panel.
    {"DailySceneTitle", 37, 1, false},
    {"DailyScene(Result|Share)Title", 43, 1, false},
    {"DailySceneRules", 48, 5, true},
    {"DailySceneStreak", 48, 1, true},
    {"DailySceneNotCounted", 48, 2, true},
    {"DailyScene(Target|Letters)", 36, 1, false},
    {"DailyScene(Your|Best|No)Calculation", 19, 1, false},
    {"DailyScene(YourWord|RefusedWord|NoWord|LongestWords)", 40, 1, false},
    {"DailyScene(Summary|Practice|PracticeOnly|BestStreak)", 36, 2, true},
    {"DailySceneCopied", 55, 2, true},
    // The ranking panel: its title, the place or state (820 wide at 30), the lines' columns.
    {"DailyRankingTitle", 43, 1, false},
    {"DailyRanking(Place|NotRanked|Pending|Empty|Waiting|Offline|OfflinePending|Unavailable|NoServer)", 50, 3,
     true},
    {"DailyRankingPoints", 10, 1, false},
    {"DailyRankingSeconds", 6, 1, false},
};

TEST_F(TextsFile, TextsFitTheirLabels) {
    // Texts the host shows in its own windows or mail composer have no label.
    const std::regex notOnScreen(
        "ShareSceneMail.*|ShareSceneNoMail.*|AdvertSceneTitle|DuoConnectInvite(Subject|Body|Text)|Speak.*");
    std::vector<std::regex> patterns;
    for (const Fit& fit : kFits) patterns.emplace_back(fit.keys);
    for (const auto& [key, text] : *texts_) {
        const Fit* fit = nullptr;
        for (std::size_t i = 0; i < kFits.size() && !fit; ++i)
            if (std::regex_match(key, patterns[i])) fit = &kFits[i];
        if (!fit) {
            EXPECT_TRUE(std::regex_match(key, notOnScreen)) << key << " has no label size to check against";
            continue;
        }
        bool fits = true;
        const std::string shown = widestFilling(text);
        const int lines = lineCount(shown, fit->width, fit->wraps, &fits);
        EXPECT_TRUE(fits) << key << ": a line is wider than " << fit->width << " characters: " << shown;
        EXPECT_LE(lines, fit->maxLines) << key << ": " << shown;
    }
}

TEST_F(TextsFile, AdversariesHaveDistinctNamesAndTwoLineBiographies) {
    std::set<std::string> names;
    for (int adversary = 1; adversary <= 10; ++adversary) {
        char number[3];
        std::snprintf(number, sizeof number, "%02d", adversary);
        const std::string name = lookupLocalizedString(*texts_, std::string("AdversaireName") + number);
        EXPECT_TRUE(names.insert(name).second) << name;
        const std::string bio = lookupLocalizedString(*texts_, std::string("AdversaireBio") + number);
        EXPECT_EQ(std::count(bio.begin(), bio.end(), '\n'), 1) << bio;
    }
}

}  // namespace
