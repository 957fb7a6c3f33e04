#pragma once
// What could have been done in the round just played, opened from the
// feedback screen's details buttons: the solver's best calculation (details
// mode 1), the longest words five to a page (mode 2), or the computer
// opponent's calculation (mode 3). Closing it rebuilds the feedback screen,
// without its animation since this screen records itself as the last one.
#include "core/GameScreen.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class DetailsScene : public GameScreen {
  public:
    static engine::Scene* scene();
    bool init() override;

    void updateWordList();
    void goLeftList(engine::Ref* sender = nullptr);
    void goRightList(engine::Ref* sender = nullptr);
    void goToFeedBack(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    // Pages of a list of `wordCount` words: they only steer the arrows.
    static int pageCountFor(int wordCount);
    int getPage() const { return page_; }
    int getPageCount() const { return pageCount_; }

    std::string describe() const override { return "DetailsScene"; }

  private:
    void buildBestCalculation();
    void buildAdversaryCalculation();
    void buildWordList();

    engine::Sprite* root_ = nullptr;
    int page_ = 0;
    int pageCount_ = 0;
    int wordCount_ = 0;
    engine::Label* listLabel_ = nullptr;
    Button* leftArrow_ = nullptr;
    Button* rightArrow_ = nullptr;
    Button* closeButton_ = nullptr;
    bool leaving_ = false;
};
