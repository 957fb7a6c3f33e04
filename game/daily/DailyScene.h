#pragma once
// "Défi du jour": today's challenge (one numbers round and one letters round
// of 45 s on the day's draw, the same for every player), then its result
// against the best possible answers, the streak, the calendar of past days and
// the sharing of a text without spoiler. The first play of a day counts; a
// play again is practice.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameScreen.h"
#include "daily/DailyDay.h"
#include "daily/DailyVerifier.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class DailyScene : public GameScreen {
  public:
    static engine::Scene* scene();
    bool init() override;

    // Button handlers.
    void playChallenge(engine::Ref* sender = nullptr);
    void showShare(engine::Ref* sender = nullptr);
    void hideShare(engine::Ref* sender = nullptr);
    void shareByMail(engine::Ref* sender = nullptr);
    void shareByClipboard(engine::Ref* sender = nullptr);
    void shareBySheet(engine::Ref* sender = nullptr);
    void showRanking(engine::Ref* sender = nullptr);
    void hideRanking(engine::Ref* sender = nullptr);
    void scrollRankingUp(engine::Ref* sender = nullptr);
    void scrollRankingDown(engine::Ref* sender = nullptr);
    void goToMainMenu(engine::Ref* sender = nullptr);
    void keyBackClicked() override;
    // The ranking's list scrolls by a drag, the wheel and the up and down keys.
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    bool scrolled(float notches) override;
    bool keyPressed(const engine::KeyEvent& event) override;

    // What the screen shows, for the tests.
    bool showsResult() const { return showsResult_; }
    const std::string& shareText() const { return shareText_; }
    bool isShareShown() const { return shareShown_; }
    bool isRankingShown() const { return rankingShown_; }
    // The ranking's lines: how many, which is the player's (-1: none), the
    // height of a line on the panel and whether it shows in the window.
    int rankingLineCount() const { return static_cast<int>(rankingRows_.size()); }
    int rankingOwnLine() const { return rankingOwnLine_; }
    float rankingLineY(int index) const;
    bool rankingLineShown(int index) const;

    std::string describe() const override { return "DailyScene"; }

    // The day of the device's clock, in Paris.
    static daily::Day today();

  private:
    void finishRun();
    void buildIntro();
    void buildResult(const daily::Result& result, const daily::Result* practice);
    void buildCalendar();
    void createSharePanel();
    void createRankingPanel();
    // The ranking panel shows what the link holds now (or why it holds nothing).
    void fillRanking();
    void watchRanking(float dt);
    // Moves the list by dy (up, towards its end), cut at both ends, and sets the arrows.
    void scrollRanking(float dy);
    // The same, moved by the player: refreshes then leave the list where it is.
    void moveRanking(float dy);
    void disableButtons();
    void leaveTo(engine::Scene* next);

    engine::Sprite* root_ = nullptr;
    engine::Sprite* sharePanel_ = nullptr;
    engine::Label* shareMessage_ = nullptr;
    Button* menuButton_ = nullptr;
    Button* playButton_ = nullptr;
    Button* shareButton_ = nullptr;
    Button* shareButtons_[4] = {};
    engine::Sprite* rankingPanel_ = nullptr;
    engine::Node* rankingLines_ = nullptr;
    Button* rankingButton_ = nullptr;
    Button* rankingClose_ = nullptr;
    Button* rankingUp_ = nullptr;
    Button* rankingDown_ = nullptr;
    engine::Node* rankingList_ = nullptr;  // holds the lines, moved as one
    std::vector<engine::Node*> rankingRows_;
    int rankingOwnLine_ = -1;
    float rankingScroll_ = 0, rankingMaxScroll_ = 0;
    bool rankingMoved_ = false;
    std::string rankingName_;
    engine::Vec2 rankingTouch_;
    std::uint64_t rankingVersion_ = ~std::uint64_t{0};
    daily::Day today_;
    daily::DayFacts facts_;
    std::string shareText_;
    bool showsResult_ = false;
    bool shareShown_ = false;
    bool rankingShown_ = false;
    bool leaving_ = false;
};
