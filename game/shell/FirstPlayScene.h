#pragma once
// The picture tutorial shown the first time a profile plays numbers, letters
// or duo, and on demand from the help screen. Its kind and where it leads come
// from the game context's playMode; any touch (or Enter, or the space bar)
// turns the page, and after the last page the profile's seen flag is written
// and the next screen opens. With a keyboard a line under the numbers and
// letters pages names their keys.
#include "core/GameScreen.h"
#include "engine/Node.h"

namespace engine {
class Sprite;
}

class FirstPlayScene : public GameScreen {
  public:
    static engine::Scene* scene();
    bool init() override;

    void goNextPage();
    void goNextScene();

    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    bool keyPressed(const engine::KeyEvent& event) override;

    int getPage() const { return page_; }
    std::string describe() const override { return "FirstPlayScene"; }

  private:
    std::string pagePicture(int page) const;

    engine::Sprite* root_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    int page_ = 1;
    bool leaving_ = false;
};
