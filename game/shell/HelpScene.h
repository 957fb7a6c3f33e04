#pragma once
// The help book, reached from the main menu: a main page with the sound
// switch and five sections (numbers, letters, solo, duo, credits) of paged
// text. The numbers and letters sections open their picture tutorial, which
// comes back here with its section open. Each section keeps its page while
// the screen lives.
#include <array>
#include <vector>

#include "core/GameScreen.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class HelpScene : public GameScreen {
  public:
    enum Section { kNumbers, kLetters, kSolo, kDuo, kCredits, kSectionCount };
    // The main page is showing.
    static constexpr int kMainPage = -1;

    static engine::Scene* scene();
    bool init() override;

    // Opening a section, and back to the main page.
    void helpChiffres(engine::Ref* sender = nullptr);
    void helpLettres(engine::Ref* sender = nullptr);
    void helpSolo(engine::Ref* sender = nullptr);
    void helpDuo(engine::Ref* sender = nullptr);
    void helpCredits(engine::Ref* sender = nullptr);
    void helpChiffresBack(engine::Ref* sender = nullptr);
    void helpLettresBack(engine::Ref* sender = nullptr);
    void helpSoloBack(engine::Ref* sender = nullptr);
    void helpDuoBack(engine::Ref* sender = nullptr);
    void helpCreditsBack(engine::Ref* sender = nullptr);

    // Turning the pages of the open section.
    void goLeftHelp(engine::Ref* sender = nullptr);
    void goRightHelp(engine::Ref* sender = nullptr);

    // The tutorials, opened with playMode 8 or 9.
    void showFirstPlayChiffres(engine::Ref* sender = nullptr);
    void showFirstPlayLettres(engine::Ref* sender = nullptr);

    void soundOn(engine::Ref* sender = nullptr);
    void soundOff(engine::Ref* sender = nullptr);
    void goToMainMenu(engine::Ref* sender = nullptr);
    // On the main page, the main menu; in a section, the main page.
    void keyBackClicked() override;

    void onExit() override;

    int getOpenSection() const { return openSection_; }
    int getPage(int section) const { return pages_[static_cast<size_t>(section)]; }
    std::string describe() const override { return "HelpScene"; }

  private:
    struct SectionNodes {
        engine::Sprite* root = nullptr;
        engine::Label* text = nullptr;
        engine::Sprite* currentDot = nullptr;
        std::vector<engine::Sprite*> dots;  // one grey dot per page
        Button* backButton = nullptr;
        Button* tutorialButton = nullptr;
    };

    void buildMainPage();
    void buildSection(int section);
    void openSection(int section);
    void backFromSection(int section);
    void showPage(int section);
    void setArrows(int section);
    void hideArrows();
    void disableButtons();
    void leaveTo(engine::Scene* next);

    engine::Sprite* background_ = nullptr;
    engine::Sprite* root_ = nullptr;
    engine::Sprite* arrowsRoot_ = nullptr;
    std::array<SectionNodes, kSectionCount> sections_{};
    std::array<int, kSectionCount> pages_{1, 1, 1, 1, 1};
    int openSection_ = kMainPage;
    Button* menuButton_ = nullptr;
    Button* soundOnButton_ = nullptr;
    Button* soundOffButton_ = nullptr;
    std::array<Button*, kSectionCount> sectionButtons_{};
    Button* leftArrow_ = nullptr;
    Button* rightArrow_ = nullptr;
    bool leaving_ = false;
};
