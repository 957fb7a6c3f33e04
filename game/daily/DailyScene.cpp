/*
 * Shows the daily challenge: an introduction before the day is played, or the answers, calendar,
 * sharing and ranking afterwards. The rounds run in other scenes and leave their answers in
 * daily::currentRun, so init first settles what a play left behind, then picks the view from what
 * the store holds for the day. playChallenge decides whether the new play counts, fills the shared
 * run and leaves for the numbers round. The share and ranking panels are overlays built once; the
 * ranking one polls the link while open and refills itself only when the version changes. Once
 * leaving_ is set, the drag, wheel, key and back handlers ignore input.
 */
#include "daily/DailyScene.h"

#include <algorithm>
#include <string>

#include "bridge/AchievementInterface.h"
#include "bridge/BridgeSettings.h"
#include "bridge/DailyLink.h"
#include "bridge/ShareInterface.h"
#include "core/Achievements.h"
#include "core/Button.h"
#include "core/FrenchText.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "daily/DailyRun.h"
#include "daily/DailyShare.h"
#include "daily/DailyStore.h"
#include "engine/Audio.h"
#include "engine/Clipboard.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"
#include "match/FeedbackRules.h"

using engine::Vec2;
using feedback::formatText;
using layout::addLabel;
using layout::addSprite;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr const char* kBackground = "GFX/COMMON/ct_bg_common.png";
constexpr const char* kPanel = "GFX/DAILY/ct_panel.png";  // a pale card, 440 x 400
constexpr Vec2 kMenuAt{52, 586};
constexpr Vec2 kTitleAt{480, 586};
constexpr Vec2 kPlayAt{908, 52};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kDark{52, 60, 66};
constexpr engine::Color3B kGreen{46, 125, 80};
using layout::kGrey;
using layout::kLightText;

// The intro: the date, what the challenge is, the streak.
constexpr Vec2 kDateAt{480, 500};
constexpr Vec2 kRulesAt{480, 360};
constexpr Vec2 kStreakAt{480, 220};

// The result: the answers on the left card, the calendar and the points on the right one.
constexpr Vec2 kAnswersPanelAt{250, 330}, kCalendarPanelAt{710, 330};
constexpr float kAnswersLeft = 50, kBestLeft = 262;
// Five calculation lines fit above the letters: the fifth stands at 438 - 4 * 27 = 330, and the
// letters at 272.
constexpr float kTargetY = 505, kHeadingsY = 468, kFirstLineY = 438, kLineStep = 27;
constexpr float kLettersY = 272, kWordY = 240, kLongestY = 210;
constexpr Vec2 kShareAt{300, 50};
constexpr Vec2 kPracticeAt{660, 50};

// The calendar: the month of the day, a column per weekday.
constexpr float kCalendarLeft = 560, kCalendarColumn = 50, kCalendarTop = 468, kCalendarRow = 38;
constexpr Vec2 kMonthAt{710, 508};
// Below the deepest calendar: a month spread over six rows ends at 468 - 6 * 38 = 240.
constexpr Vec2 kSummaryAt{710, 196};
constexpr Vec2 kBestStreakAt{710, 146};

// The share panel.
constexpr Vec2 kShareTitleAt{480, 586};
constexpr Vec2 kShareTextAt{480, 380};
constexpr float kShareButtonsY = 160;
constexpr Vec2 kShareMessageAt{480, 250};
constexpr Vec2 kShareCloseAt{908, 52};

// The day's ranking: a button beside the title, its panel over the screen.
constexpr Vec2 kRankingButtonAt{900, 586};
constexpr Vec2 kRankingTitleAt{480, 586};
constexpr Vec2 kRankingPlaceAt{480, 500};
constexpr Vec2 kRankingStateAt{480, 360};  // a text alone, without lines
constexpr float kRankingTop = 430, kRankingStep = 34;
constexpr float kRankColumn = 250, kNameColumn = 290, kPointsColumn = 560, kTimeColumn = 720;
// The lines scroll in a window of ten, below the player's place and above
// Retour: a line shows while it stands at one of the ten heights from the top.
constexpr int kRankingLinesInView = 10;
// The tenth height: 430 - 9 * 34 = 124. scrollRanking hides the rows that fall below it.
constexpr float kRankingLowest = kRankingTop - (kRankingLinesInView - 1) * kRankingStep;
constexpr Vec2 kRankingUpAt{872, 420}, kRankingDownAt{872, 136};
constexpr float kRankingWheelNotch = 60;  // as the statistics scroll
// Half a window, 170 units, so five lines stay in view from one press to the next.
constexpr float kRankingArrowStep = 5 * kRankingStep;
constexpr double kRankingPoll = 0.1;

Singleton* game() {
    return Singleton::getInstance();
}

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

engine::Label* textIn(engine::Node* parent, const std::string& text, float size,
                      const engine::Color3B& colour, const Vec2& at, float width,
                      engine::TextHAlign align = engine::TextHAlign::Center) {
    engine::Label* label = engine::Label::create(text, layout::kFont, size, engine::Size(width, 0), align,
                                                 engine::TextVAlign::Center);
    label->setColor(colour);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

engine::Label* leftLabel(engine::Node* parent, const std::string& text, float size,
                         const engine::Color3B& colour, float x, float y, bool bold = false) {
    engine::Label* label = engine::Label::create(text, bold ? layout::kBoldFont : layout::kFont, size);
    label->setColor(colour);
    // Anchored at the left edge, so that texts of different lengths line up in a column.
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(x, y));
    parent->addChild(label);
    return label;
}

std::string upper(const std::string& word) {
    std::string s;
    for (char c : word) s += Singleton::min_to_MAJ(c);
    return s;
}

// "1er", "2e", "37e".
std::string ordinal(int rank) {
    return std::to_string(rank) + (rank == 1 ? "er" : "e");
}

// Awards of the daily challenge, kept and reported once each.
void award(int slot, const char* id) {
    // The id is looked up first, since the profile flag is stored under the achievement's own key;
    // an unknown id does nothing.
    const achievements::Achievement* found = nullptr;
    for (const achievements::Achievement& a : achievements::all())
        if (std::string(a.id) == id) found = &a;
    if (!found) return;
    const profile::Profile player(*store(), slot);
    const profile::BoolKey flag{found->key};
    // The flag belongs to the profile, so a second call for the same player stops here. This lets
    // finishRun ask for the same awards after each counted play.
    if (player.get(flag)) return;
    player.set(flag, true);
    AchievementInterface::sharedAchievements()->submitAchievement(id);
}

}  // namespace

engine::Scene* DailyScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the scene is still returned, without it.
    if (auto* layer = engine::createAutoreleased<DailyScene>()) scene->addChild(layer);
    return scene;
}

daily::Day DailyScene::today() {
    return daily::parisDay(engine::Random::time());
}

// ---- build ----

bool DailyScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    // The ranking's list follows a drag, the wheel and the up and down keys.
    setTouchEnabled(true);
    setTouchSwallows(false);
    setKeyboardEnabled(true);
    root_ = layout::createRootSprite();
    addChild(root_);
    addSprite(root_, kBackground, layout::kReferenceCenter);
    menuButton_ = Button::buttonWithImage("GFX/COMMON/bt_menu", this,
                                          engine::menuSelector(&DailyScene::goToMainMenu), false, kMenuAt);
    root_->addChild(menuButton_);

    // Read once and kept: a screen left open past midnight in Paris still shows and starts the day
    // it was opened on.
    today_ = today();
    daily::Store days(*store());
    // A counted play left before its end (the game was closed) counts as played, with what it had.
    if (const int unfinished = days.unfinishedDay(slot()); unfinished != 0 && !daily::currentRun().finished) {
        // Stored with no lines, no word, no points and both rounds at the full 450 tenths. The
        // test on `finished` above matters: a play that has just ended would otherwise be stored
        // as this empty result before finishRun could store its answers.
        daily::Result left;
        left.day = unfinished;
        left.name = profile().get(profile::keys::userName);
        left.numbersTenths = left.lettersTenths = daily::kMaxTenths;
        days.record(slot(), left);
    }

    daily::Result practice;
    bool practised = false;
    if (daily::currentRun().active && daily::currentRun().finished) {
        // The facts come from the run's own day, not from today_, because a play begun before
        // midnight may end after it.
        facts_ = daily::DayFacts::forDay(daily::currentRun().draw.day, game()->getWordDictionary());
        // Needs facts_ for the scoring and the run still in place, so it stands between the line
        // above and the reset below.
        finishRun();
        const daily::Run& run = daily::currentRun();
        // A practice play is never stored: its result is copied here for display only. The points
        // need the answers first, so the result is made once with 0 points to be scored, then
        // again with the total.
        if (!run.counts) {
            practice = run.result(
                "", daily::pointsFor(run.result("", 0), facts_, game()->getWordDictionary()).total());
            practised = true;
        }
        // `run` above refers to this same object, so the copy had to come first. Clearing it keeps
        // a later visit to this screen from finishing the same play again.
        daily::currentRun() = daily::Run{};
    } else {
        facts_ = daily::DayFacts::forDay(today_, game()->getWordDictionary());
    }
    game()->setGameMode(kGameModeNone);
    game()->setLastScene(kSceneDaily);

    // Looked up after finishRun, so a counted play that has just ended is found like an older one.
    const std::optional<daily::Result> result = days.result(slot(), facts_.draw.day.number());
    if (result)
        buildResult(*result, practised ? &practice : nullptr);
    else if (practised)  // a day that can no longer count (the clock was put back)
        buildResult(practice, &practice);
    else
        buildIntro();
    // Comes after the views because the panel's label takes shareText_ as buildResult left it.
    createSharePanel();
    // Only a screen with a result has the button that opens this panel.
    if (showsResult_) createRankingPanel();
    return true;
}

// The rounds are over: the day's result is kept when this play counts.
void DailyScene::finishRun() {
    const daily::Run& run = daily::currentRun();
    if (!run.counts) return;
    const std::string name = profile().get(profile::keys::userName);
    daily::Result result = run.result(name, 0);
    // pointsFor scores the answers, so the result is made with 0 points and completed here before
    // it is stored.
    result.points = daily::pointsFor(result, facts_, game()->getWordDictionary()).total();
    daily::Store days(*store());
    // When the store does not record the result, the link is not woken and no award is given.
    if (!days.record(slot(), result)) return;
    // Off to the ranking, when there is one.
    if (bridge::DailyLink* link = bridge::DailyLink::installed()) link->wake();
    award(slot(), "ZORM_CLA_DEFI_PREMIER");
    // Counted at the day played, which may no longer be today. A streak of 30 passes both tests
    // below, and award skips what the player already has.
    const int streak = days.streak(slot(), run.draw.day);
    if (streak >= 7) award(slot(), "ZORM_CLA_DEFI_SERIE_7");
    if (streak >= 30) award(slot(), "ZORM_CLA_DEFI_SERIE_30");
    // Last, so that the award flags set just above are written out along with the result.
    store()->flush();
}

void DailyScene::buildIntro() {
    showsResult_ = false;
    addLabel(root_, gLocalizedString("DailySceneTitle"), 49, kWhite, kTitleAt);
    static const char* const kWeekdays[7] = {"lundi",    "mardi",  "mercredi", "jeudi",
                                             "vendredi", "samedi", "dimanche"};
    std::string date = std::string(kWeekdays[today_.weekday()]) + " " + today_.frenchDayMonth();
    // Works because each name in the table starts with a plain lower-case letter: "lundi" becomes
    // "Lundi".
    date[0] = static_cast<char>(date[0] - 'a' + 'A');
    addLabel(root_, date, 42, kLightText, kDateAt);
    textIn(root_, gLocalizedString("DailySceneRules"), 32, kLightText, kRulesAt, 820);
    daily::Store days(*store());
    // Shown even when the play would not count; in that case a line saying so is put above it.
    const int streak = days.streak(slot(), today_);
    std::string streakText =
        formatText(gLocalizedString("DailySceneStreak"), {streak, days.bestStreak(slot())});
    if (!days.counts(slot(), today_))
        streakText = gLocalizedString("DailySceneNotCounted") + "\n" + streakText;
    textIn(root_, streakText, 32, kLightText, kStreakAt, 820);
    playButton_ = Button::buttonWithImage("GFX/COMMON/bt_play", this,
                                          engine::menuSelector(&DailyScene::playChallenge), false, kPlayAt);
    root_->addChild(playButton_);
}

void DailyScene::buildResult(const daily::Result& result, const daily::Result* practice) {
    // `practice` tells three cases apart: null after a counted play or on a later visit, another
    // object when a practice play stands beside a stored result, and the address of `result`
    // itself when the practice is all there is.
    showsResult_ = true;
    addLabel(root_, formatText(gLocalizedString("DailySceneResultTitle"), {facts_.draw.day.frenchDayMonth()}),
             42, kWhite, kTitleAt);
    addSprite(root_, kPanel, kAnswersPanelAt);
    addSprite(root_, kPanel, kCalendarPanelAt);

    // The answers against the best ones.
    const daily::Result& shown = practice ? *practice : result;
    std::string plates;
    for (int p : facts_.draw.plates) plates += " " + std::to_string(p);
    leftLabel(root_, formatText(gLocalizedString("DailySceneTarget"), {facts_.draw.target, plates}), 22,
              kDark, kAnswersLeft, kTargetY, true);
    leftLabel(root_, gLocalizedString("DailySceneYourCalculation"), 20, kDark, kAnswersLeft, kHeadingsY,
              true);
    leftLabel(root_, gLocalizedString("DailySceneBestCalculation"), 20, kDark, kBestLeft, kHeadingsY, true);
    float y = kFirstLineY;
    if (shown.lines.empty())
        leftLabel(root_, gLocalizedString("DailySceneNoCalculation"), 20, kGrey, kAnswersLeft, y);
    for (const daily::CalcLine& l : shown.lines) {
        leftLabel(root_, french::displayCalculation(daily::lineText(l)), 20, kGrey, kAnswersLeft, y);
        y -= kLineStep;
    }
    y = kFirstLineY;
    std::size_t from = 0;
    const std::string& best = facts_.bestCalculation;
    // Cuts the text at its line feeds. Without one, `end` is npos and substr takes the rest; with
    // a final one, `from` reaches the size and the loop ends without an empty label.
    while (from < best.size()) {
        const std::size_t end = best.find('\n', from);
        leftLabel(root_, french::displayCalculation(best.substr(from, end - from)), 20, kGreen, kBestLeft, y);
        y -= kLineStep;
        if (end == std::string::npos) break;
        from = end + 1;
    }

    leftLabel(root_, formatText(gLocalizedString("DailySceneLetters"), {upper(facts_.draw.letters)}), 22,
              kDark, kAnswersLeft, kLettersY, true);
    // Scores a result that holds only the word, so the lines cannot affect the answer: letter
    // points above 0 mean the word was accepted.
    const bool valid =
        !shown.word.empty() && daily::pointsFor(daily::Result{shown.day, "", {}, shown.word, 0, 0, 0}, facts_,
                                                game()->getWordDictionary())
                                       .letters > 0;
    std::string word = gLocalizedString("DailySceneNoWord");
    if (!shown.word.empty())
        word = formatText(gLocalizedString(valid ? "DailySceneYourWord" : "DailySceneRefusedWord"),
                          {shown.word, static_cast<int>(shown.word.size())});
    leftLabel(root_, word, 20, kGrey, kAnswersLeft, kWordY);
    std::string longest;
    // Two words at most, joined by a comma; a draw without any shows a dash instead.
    for (std::size_t i = 0; i < facts_.longestWords.size() && i < 2; ++i)
        longest += (longest.empty() ? "" : ", ") + upper(facts_.longestWords[i]);
    leftLabel(root_,
              formatText(gLocalizedString("DailySceneLongestWords"),
                         {longest.empty() ? std::string("—") : longest}),
              20, kGreen, kAnswersLeft, kLongestY);

    // The points, the time, the streak.
    daily::Store days(*store());
    // The streak as it stands today; the shared text below takes it at the day of the challenge
    // instead.
    const int streak = days.streak(slot(), today_);
    // Whole seconds, cut down: 245 and 310 tenths make 555, shown as 55.
    std::string summary =
        formatText(gLocalizedString("DailySceneSummary"), {result.points, result.tenths() / 10, streak});
    // Compares addresses, not contents: false only when the practice was passed as the result too,
    // that is, when no stored result exists for the day.
    const bool counted = practice != &result;
    if (practice && counted)
        summary = formatText(gLocalizedString("DailyScenePractice"), {practice->points, result.points});
    else if (practice)
        summary = formatText(gLocalizedString("DailyScenePracticeOnly"), {practice->points});
    textIn(root_, summary, 22, kDark, kSummaryAt, 420);
    buildCalendar();

    // The text to share: how near and how long, never the calculation or the word.
    const std::optional<int> value = daily::replay(facts_.draw.plates, result.lines);
    daily::ShareFacts f;
    f.day = facts_.draw.day;
    f.name = result.name;
    // Lines that do not replay on the day's plates count as no line, and the value then falls back
    // to 0.
    f.hasLine = !result.lines.empty() && value.has_value();
    f.value = value.value_or(0);
    f.target = facts_.draw.target;
    f.bestValue = facts_.bestValue;
    f.numbersSeconds = result.numbersTenths / 10;
    // An accepted word scores its length, so its points serve as the length; a refused one gives
    // 0.
    f.wordLength = daily::pointsFor(result, facts_, game()->getWordDictionary()).letters;
    f.bestLength = facts_.bestLength;
    f.streak = days.streak(slot(), facts_.draw.day);
    const bridge::BridgeSettings& settings = bridge::bridgeSettings();
    shareText_ = daily::shareText(f, settings.webAddressSet ? settings.webAddress : std::string());

    // A practice alone has nothing to share: the text is emptied and the button hidden, though
    // both panels are still built.
    if (!counted) shareText_.clear();
    shareButton_ = Button::buttonWithImage("GFX/DAILY/bt_partager", this,
                                           engine::menuSelector(&DailyScene::showShare), false, kShareAt);
    root_->addChild(shareButton_);
    shareButton_->setIsVisible(counted);
    rankingButton_ =
        Button::buttonWithImage("GFX/DAILY/bt_classement", this,
                                engine::menuSelector(&DailyScene::showRanking), false, kRankingButtonAt);
    root_->addChild(rankingButton_);
    // Same handler as the first play: playChallenge asks the store again whether this one counts.
    playButton_ = Button::buttonWithImage(
        "GFX/DAILY/bt_rejouer", this, engine::menuSelector(&DailyScene::playChallenge), false, kPracticeAt);
    root_->addChild(playButton_);
}

void DailyScene::buildCalendar() {
    const daily::Day& day = facts_.draw.day;
    addLabel(root_, day.frenchMonthYear(), 24, kDark, kMonthAt);
    static const char* const kInitials[7] = {"L", "M", "M", "J", "V", "S", "D"};
    for (int c = 0; c < 7; ++c)
        addLabel(root_, kInitials[c], 20, kGrey, Vec2(kCalendarLeft + kCalendarColumn * c, kCalendarTop));
    daily::Store days(*store());
    // The binary search below relies on these day numbers being in ascending order.
    const std::vector<int> played = days.days(slot());
    const daily::Day first{day.year, day.month, 1};
    const int offset = first.weekday();
    for (int d = 1; d <= daily::daysInMonth(day.year, day.month); ++d) {
        // Cells are numbered along the weeks from Monday. January 2027 starts on a Friday, so its
        // offset is 4: the 1st is cell 4, in the first row, and the 4th is cell 7, first column of
        // the second row.
        const int cell = offset + d - 1;
        const Vec2 at(kCalendarLeft + kCalendarColumn * static_cast<float>(cell % 7),
                      kCalendarTop - kCalendarRow * static_cast<float>(1 + cell / 7));
        const daily::Day date{day.year, day.month, d};
        const bool was = std::binary_search(played.begin(), played.end(), date.number());
        engine::Label* n =
            engine::Label::create(std::to_string(d), was ? layout::kBoldFont : layout::kFont, 20);
        n->setColor(was ? kGreen : kGrey);
        // A day played moves up by 6 to make room for its points underneath.
        n->setPosition(Vec2(at.x, at.y + (was ? 6.0f : 0.0f)));
        root_->addChild(n);
        if (was) {
            const std::optional<daily::Result> r = days.result(slot(), date.number());
            // A day listed as played whose result cannot be read shows 0.
            addLabel(root_, std::to_string(r ? r->points : 0), 13, kGreen, Vec2(at.x, at.y - 11));
        }
    }
    textIn(root_, formatText(gLocalizedString("DailySceneBestStreak"), {days.bestStreak(slot())}), 22, kDark,
           kBestStreakAt, 420);
}

// ---- sharing ----

void DailyScene::createSharePanel() {
    sharePanel_ = layout::createOverlay();
    addChild(sharePanel_, 5);
    addSprite(sharePanel_, kBackground, layout::kReferenceCenter);
    addLabel(sharePanel_, gLocalizedString("DailySceneShareTitle"), 42, kWhite, kShareTitleAt);
    textIn(sharePanel_, shareText_, 30, kLightText, kShareTextAt, 820);
    shareMessage_ = textIn(sharePanel_, "", 28, kLightText, kShareMessageAt, 820);
    ShareInterface* share = ShareInterface::sharedShare();
    struct Way {
        const char* picture;
        engine::SEL_MenuHandler handler;
        bool offered;
    };
    const Way ways[3] = {
        {"GFX/DAILY/bt_mail", engine::menuSelector(&DailyScene::shareByMail), share->canSendEmail()},
        {"GFX/DAILY/bt_copier", engine::menuSelector(&DailyScene::shareByClipboard), true},
        {"GFX/COMMON/bt_share_sheet", engine::menuSelector(&DailyScene::shareBySheet),
         share->canShareSheet()},
    };
    int count = 0;
    // The buttons on offer are counted first, so that the row can be centred whatever the device
    // supports.
    for (const Way& w : ways) count += w.offered ? 1 : 0;
    int i = 0;
    for (int k = 0; k < 3; ++k) {
        if (!ways[k].offered) continue;
        // Centred on 480 with 260 between buttons: three stand at 220, 480 and 740, two at 350 and
        // 610, one at 480. `i` counts only the buttons placed, so a missing one leaves no gap.
        const float x = 480 + 260 * (static_cast<float>(i) - static_cast<float>(count - 1) / 2);
        // Indexed by `k`, not `i`: each way keeps its own slot, and one not offered leaves its
        // slot unset, which disableButtons tests for. Slot 3 is the way back.
        shareButtons_[k] =
            Button::buttonWithImage(ways[k].picture, this, ways[k].handler, false, Vec2(x, kShareButtonsY));
        sharePanel_->addChild(shareButtons_[k]);
        ++i;
    }
    shareButtons_[3] = Button::buttonWithImage(
        "GFX/COMMON/bt_retour", this, engine::menuSelector(&DailyScene::hideShare), false, kShareCloseAt);
    sharePanel_->addChild(shareButtons_[3]);
}

void DailyScene::showShare(engine::Ref*) {
    // Removes the "copied" message left from an earlier opening.
    shareMessage_->setString("");
    layout::showOverlay(sharePanel_, root_);
    shareShown_ = true;
}

void DailyScene::hideShare(engine::Ref*) {
    layout::hideOverlay(sharePanel_, root_);
    shareShown_ = false;
}

void DailyScene::shareByMail(engine::Ref*) {
    ShareInterface* share = ShareInterface::sharedShare();
    // Asked again at the press, since the answer used to place the button dates from when the
    // panel was built.
    if (!share->canSendEmail()) {
        share->noEmailNSAlert();
        return;
    }
    share->openEmail("", daily::shareSubject(facts_.draw.day), shareText_);
}

void DailyScene::shareByClipboard(engine::Ref*) {
    engine::setClipboardText(shareText_);
    shareMessage_->setString(gLocalizedString("DailySceneCopied"));
}

void DailyScene::shareBySheet(engine::Ref*) {
    // The address is in the text already: the sheet gets none of its own.
    ShareInterface::sharedShare()->shareSheet(daily::shareSubject(facts_.draw.day), shareText_, "");
}

// ---- the day's ranking ----

void DailyScene::createRankingPanel() {
    rankingPanel_ = layout::createOverlay();
    addChild(rankingPanel_, 5);
    addSprite(rankingPanel_, kBackground, layout::kReferenceCenter);
    addLabel(rankingPanel_,
             formatText(gLocalizedString("DailyRankingTitle"), {facts_.draw.day.frenchDayMonth()}), 42,
             kWhite, kRankingTitleAt);
    // A node of its own for what changes: fillRanking empties it whole, while the title, the
    // arrows and the way back, its siblings, stay.
    rankingLines_ = engine::Node::create();
    rankingPanel_->addChild(rankingLines_);
    rankingClose_ = Button::buttonWithImage(
        "GFX/COMMON/bt_retour", this, engine::menuSelector(&DailyScene::hideRanking), false, kShareCloseAt);
    rankingPanel_->addChild(rankingClose_);
    rankingUp_ =
        Button::buttonWithImage("GFX/RECOMPENSES/ct_arrow_up_scroll", this,
                                engine::menuSelector(&DailyScene::scrollRankingUp), true, kRankingUpAt);
    rankingPanel_->addChild(rankingUp_);
    rankingDown_ =
        Button::buttonWithImage("GFX/RECOMPENSES/ct_arrow_dw_scroll", this,
                                engine::menuSelector(&DailyScene::scrollRankingDown), true, kRankingDownAt);
    rankingPanel_->addChild(rankingDown_);
}

void DailyScene::showRanking(engine::Ref*) {
    if (bridge::DailyLink* link = bridge::DailyLink::installed()) {
        const std::optional<daily::Result> r =
            daily::Store(*store()).result(slot(), facts_.draw.day.number());
        // The name stored with the result, not the profile's present one, which may have changed
        // since; fillRanking uses it to find the player's line.
        rankingName_ = r ? r->name : std::string();
        link->askRanking(facts_.draw.day.number(), rankingName_);
    }
    // A value unlike the 0 that stands for no link, so the first fill goes through instead of
    // stopping at the version test.
    rankingVersion_ = ~std::uint64_t{0};
    // Each opening starts centred on the player's line again, wherever the list was left.
    rankingMoved_ = false;
    fillRanking();
    layout::showOverlay(rankingPanel_, root_);
    rankingShown_ = true;
    // The answer arrives after the panel opens, so it is watched for until hideRanking stops the
    // timer.
    schedule(engine::scheduleSelector(&DailyScene::watchRanking), kRankingPoll);
}

void DailyScene::hideRanking(engine::Ref*) {
    unschedule(engine::scheduleSelector(&DailyScene::watchRanking));
    layout::hideOverlay(rankingPanel_, root_);
    rankingShown_ = false;
}

void DailyScene::watchRanking(float) {
    fillRanking();
}

void DailyScene::fillRanking() {
    using State = bridge::DailyLink::RankingState;
    const bridge::DailyLink* link = bridge::DailyLink::installed();
    const std::uint64_t version = link ? link->rankingVersion() : 0;
    // Makes the poll cheap: labels are rebuilt only when the link reports another version.
    if (version == rankingVersion_) return;
    rankingVersion_ = version;
    rankingLines_->removeAllChildren();
    // The list and its rows were children of the node just emptied, so these pointers are dropped
    // at once; scrollRanking tests the list and walks the rows.
    rankingList_ = nullptr;
    rankingRows_.clear();
    rankingOwnLine_ = -1;

    const int day = facts_.draw.day.number();
    const std::vector<int> pending = daily::Store(*store()).pending(slot());
    const bool waitsToGo = std::find(pending.begin(), pending.end(), day) != pending.end();
    std::string state;
    // The missing link is tested first, because the branches after it call through the pointer.
    if (!link) {
        state = gLocalizedString("DailyRankingNoServer");
    } else if (link->rankingState() == State::Offline) {
        state = gLocalizedString(waitsToGo ? "DailyRankingOfflinePending" : "DailyRankingOffline");
    } else if (link->rankingState() == State::Unavailable) {
        state = gLocalizedString("DailyRankingUnavailable");
    } else if (link->rankingState() != State::Ready) {
        state = gLocalizedString("DailyRankingWaiting");
    }
    if (!state.empty()) {
        textIn(rankingLines_, state, 30, kLightText, kRankingStateAt, 820);
        // With no list, this hides and disables both arrows.
        scrollRanking(0);
        return;
    }

    const bridge::DailyRanking& ranking = link->ranking();
    if (ranking.own > 0)
        state = formatText(gLocalizedString("DailyRankingPlace"), {ordinal(ranking.own), ranking.players});
    else if (waitsToGo)
        state = gLocalizedString("DailyRankingPending");
    else
        state = formatText(gLocalizedString("DailyRankingNotRanked"), {ranking.players});
    // Overrides the texts chosen above when nobody is ranked yet.
    if (ranking.players == 0) state = gLocalizedString("DailyRankingEmpty");
    textIn(rankingLines_, state, 30, kLightText, kRankingPlaceAt, 820);

    // The player's own line: the first of their rank under their name (equal
    // results share a rank), or the first of their rank.
    std::size_t own = ranking.top.size();
    // Goes backwards so that the first suitable line is the last one kept. A line of the player's
    // rank is taken if none is held yet, if its name matches, or if the one held does not match.
    // With indexes 1 to 3 sharing the rank and the name at 2: 3 is taken, 2 replaces it, and 1 is
    // refused. The i-- > 0 form stops an unsigned index at 0.
    for (std::size_t i = ranking.top.size(); i-- > 0;)
        if (ranking.own > 0 && ranking.top[i].rank == ranking.own &&
            (own == ranking.top.size() || ranking.top[i].name == rankingName_ ||
             ranking.top[own].name != rankingName_))
            own = i;
    // -1 when the player's rank is not among the lines received; no line is then highlighted and
    // the list opens at its top.
    rankingOwnLine_ = own < ranking.top.size() ? static_cast<int>(own) : -1;

    rankingList_ = engine::Node::create();
    rankingLines_->addChild(rankingList_);
    rankingRows_.clear();
    for (std::size_t i = 0; i < ranking.top.size(); ++i) {
        const bridge::DailyRanking::Line& l = ranking.top[i];
        const bool mine = static_cast<int>(i) == rankingOwnLine_;
        const engine::Color3B colour = mine ? engine::Color3B{255, 214, 102} : kLightText;
        engine::Node* row = engine::Node::create();
        row->setPosition(Vec2(0, kRankingTop - static_cast<float>(i) * kRankingStep));
        rankingList_->addChild(row);
        // Kept in list order, so an index here is also the index in ranking.top.
        rankingRows_.push_back(row);
        engine::Label* rank = engine::Label::create(ordinal(l.rank), layout::kBoldFont, 26);
        rank->setColor(colour);
        // Ranks are anchored at their right edge, so "1er" and "37e" end at the same column.
        rank->setAnchorPoint(Vec2(1, 0.5f));
        rank->setPosition(Vec2(kRankColumn, 0));
        row->addChild(rank);
        leftLabel(row, l.name, 26, colour, kNameColumn, 0, mine);
        leftLabel(row, formatText(gLocalizedString("DailyRankingPoints"), {l.points}), 26, colour,
                  kPointsColumn, 0, mine);
        leftLabel(row, formatText(gLocalizedString("DailyRankingSeconds"), {l.tenths / 10}), 26, colour,
                  kTimeColumn, 0, mine);
    }
    // The distance that brings the last line to the lowest height: 25 lines give (25 - 10) * 34 =
    // 510. The size is made signed first, so a list shorter than ten gives a negative number that
    // max raises to 0.
    rankingMaxScroll_ = std::max(
        0.f, static_cast<float>(static_cast<int>(rankingRows_.size()) - kRankingLinesInView) * kRankingStep);
    // Until the player moves the list, their own line stands in the middle of
    // the window (or the list at its top); once moved, a refresh leaves it there.
    if (!rankingMoved_) {
        rankingScroll_ = 0;
        if (rankingOwnLine_ >= 0)
            rankingScroll_ =
                static_cast<float>(rankingOwnLine_ - (kRankingLinesInView - 1) / 2) * kRankingStep;
    }
    scrollRanking(0);
}

void DailyScene::scrollRanking(float dy) {
    // Every movement passes here, so the position stays between 0 and the maximum; a step of 0
    // only applies the limits and refreshes the view.
    rankingScroll_ = std::clamp(rankingScroll_ + dy, 0.f, rankingMaxScroll_);
    if (rankingList_) rankingList_->setPosition(Vec2(0, rankingScroll_));
    for (engine::Node* row : rankingRows_) {
        const float y = row->getPosition().y + rankingScroll_;
        // Rows are shown or hidden whole, as nothing clips them here. The half unit absorbs
        // rounding in the float positions at both edges.
        row->setVisible(y <= kRankingTop + 0.5f && y >= kRankingLowest - 0.5f);
    }
    // A list that fits the window shows no arrows; otherwise each arrow is disabled at the end it
    // leads to.
    const bool lines = rankingList_ && !rankingRows_.empty() && rankingMaxScroll_ > 0;
    rankingUp_->setVisible(lines);
    rankingDown_->setVisible(lines);
    rankingUp_->setIsEnabled(lines && rankingScroll_ > 0);
    rankingDown_->setIsEnabled(lines && rankingScroll_ < rankingMaxScroll_);
}

void DailyScene::moveRanking(float dy) {
    // Set by the player's own moves only, never by a refill, so that a refresh does not take the
    // list away from where they put it.
    rankingMoved_ = true;
    scrollRanking(dy);
}

void DailyScene::scrollRankingUp(engine::Ref*) {
    moveRanking(-kRankingArrowStep);
}

void DailyScene::scrollRankingDown(engine::Ref*) {
    moveRanking(kRankingArrowStep);
}

float DailyScene::rankingLineY(int index) const {
    if (index < 0 || index >= static_cast<int>(rankingRows_.size())) return 0;
    // The height on the panel, scroll included; an index without a row gives 0.
    return rankingRows_[static_cast<std::size_t>(index)]->getPosition().y + rankingScroll_;
}

bool DailyScene::rankingLineShown(int index) const {
    return index >= 0 && index < static_cast<int>(rankingRows_.size()) &&
           rankingRows_[static_cast<std::size_t>(index)]->isVisible();
}

// The list follows the finger (or the mouse held down) anywhere on the panel.
bool DailyScene::touchBegan(engine::Touch* touch) {
    if (!rankingShown_ || leaving_) return false;
    // The starting point for the first move, in the panel's own coordinates like the points
    // compared with it.
    rankingTouch_ = rankingPanel_->convertTouchToNodeSpace(touch);
    return true;
}

void DailyScene::touchMoved(engine::Touch* touch) {
    if (!rankingShown_ || leaving_) return;
    const Vec2 point = rankingPanel_->convertTouchToNodeSpace(touch);
    // A finger moving up raises y, and a positive step lifts the list toward its end. A purely
    // sideways move does not count as moving the list.
    if (point.y != rankingTouch_.y) moveRanking(point.y - rankingTouch_.y);
    rankingTouch_ = point;
}

// A notch turned away from the player brings the top of the list nearer.
bool DailyScene::scrolled(float notches) {
    if (!rankingShown_ || leaving_) return false;
    // Negated because a smaller scroll shows the top: one positive notch moves the list 60 units
    // toward its first line.
    moveRanking(-notches * kRankingWheelNotch);
    return true;
}

bool DailyScene::keyPressed(const engine::KeyEvent& event) {
    if (!rankingShown_ || leaving_) return false;
    if (event.code == engine::KeyCode::Down) {
        moveRanking(kRankingStep);
        return true;
    }
    if (event.code == engine::KeyCode::Up) {
        moveRanking(-kRankingStep);
        return true;
    }
    return false;
}

// ---- leaving ----

void DailyScene::playChallenge(engine::Ref*) {
    // First, so that a second press cannot begin the day or change scene again.
    disableButtons();
    daily::Store days(*store());
    // Asked once, before begin touches the store, and the same answer goes to the run, so that
    // store and run agree on whether this play counts.
    const bool counts = days.counts(slot(), today_);
    if (counts) days.begin(slot(), today_);
    // The run and the game modes are set before the round's scene is created below.
    daily::currentRun().start(today_, counts);
    game()->setGameMode(kGameModeDaily);
    game()->setPlayMode(kPlayModeDailyNumbers);
    game()->setGameTime(daily::kRoundSeconds);
    engine::Audio::getInstance()->stopBackgroundMusic();
    leaveTo(newChiffresScene());
}

void DailyScene::goToMainMenu(engine::Ref*) {
    disableButtons();
    leaveTo(newMainMenuScene());
}

void DailyScene::keyBackClicked() {
    if (leaving_) return;
    // Back closes an open panel first and leaves the screen only when none is shown.
    if (shareShown_)
        hideShare();
    else if (rankingShown_)
        hideRanking();
    else
        goToMainMenu();
}

void DailyScene::disableButtons() {
    // Which of these exist depends on the view built: the introduction has no share or ranking
    // button, hence the null tests.
    for (Button* b :
         {menuButton_, playButton_, shareButton_, rankingButton_, rankingClose_, rankingUp_, rankingDown_})
        if (b) b->setIsEnabled(false);
    for (Button* b : shareButtons_)
        if (b) b->setIsEnabled(false);
}

void DailyScene::leaveTo(engine::Scene* next) {
    // The scene may still receive input until it is replaced; this flag makes its handlers ignore
    // it.
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(next);
}
