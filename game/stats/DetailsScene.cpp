/*
 * Shows one of three detail views of a round, chosen by the details mode in the shared game state:
 * the best calculation, the list of longest words, or the adversary's calculation. Each view reads
 * its values from that state and hangs its labels on one root sprite. Only the word list stays
 * interactive: its arrows change the page number, rewrite a single label and show or hide each
 * other. The close button and the back key both lead to the feedback screen through the same
 * guarded method.
 */
#include "stats/DetailsScene.h"

#include <algorithm>
#include <string>

#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Button.h"
#include "core/FrenchText.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Array.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "links/ScreenLinks.h"
#include "match/FeedbackRules.h"

using engine::Vec2;
using feedback::formatText;
using layout::addLabel;
using layout::addSprite;

namespace {

// ---- layout (960 x 640 reference frame) ----

using layout::kGrey;
constexpr engine::Color3B kDarkGrey{102, 102, 102};
constexpr engine::Color3B kWhite{255, 255, 255};

constexpr const char* kNumbersBackground = "GFX/CHIFFRES/ct_bg_chiffres.png";
constexpr const char* kLettersBackground = "GFX/LETTRES/ct_bg_lettres.png";
constexpr const char* kOverlay = "GFX/COMMON/ct_overlay.png";
constexpr Vec2 kOverlayAt{480, 286};
constexpr Vec2 kTitleAt{480, 592};
constexpr Vec2 kHeadingAt{480, 514};
constexpr Vec2 kGoalAt{494, 448};
constexpr Vec2 kBestAt{494, 390};
constexpr Vec2 kSolutionAt{494, 422};
constexpr Vec2 kAdversaryGoalAt{494, 422};
constexpr Vec2 kCalculationAt{480, 200};
constexpr Vec2 kWordCountAt{476, 426};
constexpr Vec2 kListAt{480, 204};
constexpr Vec2 kLeftArrowAt{104, 310};
constexpr Vec2 kRightArrowAt{856, 310};
constexpr Vec2 kCloseAt{854, 566};
// Sets both the page count and the slice of words shown, so the two stay in step.
constexpr int kWordsPerPage = 5;

Singleton* game() {
    return Singleton::getInstance();
}

// The title depends on the play mode, the game mode and whether a peer is connected at the moment
// the view is built.
std::string title(feedback::RoundKind kind) {
    Singleton* g = game();
    const bool connected = MultipeerConnectivityInterface::sharedMultipeerConnectivity()->isConnected();
    return gLocalizedString(feedback::titleKey(kind, g->getPlayMode(), g->getGameMode(), connected));
}

}  // namespace

engine::Scene* DetailsScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be created, the scene is returned empty.
    if (auto* layer = engine::createAutoreleased<DetailsScene>()) scene->addChild(layer);
    return scene;
}

int DetailsScene::pageCountFor(int wordCount) {
    // Full pages, plus one for a remainder: 12 words give 2 + 1 = 3 pages, 10 give 2, and 7 start
    // from 1 and end at 2. An empty list still counts as one page.
    int pages = wordCount < 10 ? 1 : wordCount / kWordsPerPage;
    if (wordCount % kWordsPerPage != 0) pages += 1;
    return pages;
}

// ---- build ----

bool DetailsScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    root_ = layout::createRootSprite();
    addChild(root_);

    switch (game()->getDetailsMode()) {
        case 1:
            buildBestCalculation();
            break;
        case 2:
            buildWordList();
            break;
        case 3:
            buildAdversaryCalculation();
            break;
        // Another mode builds no view, but the screen still gets its close button below, so it can
        // be left.
        default:
            break;
    }

    game()->setLastScene(kSceneDetails);
    // Created for each mode, outside the switch, because goToFeedBack() uses the button without a
    // null check, even when called from the back key.
    closeButton_ = Button::buttonWithImage(
        "GFX/COMMON/bt_close", this, engine::menuSelector(&DetailsScene::goToFeedBack), false, kCloseAt);
    root_->addChild(closeButton_);
    return true;
}

void DetailsScene::buildBestCalculation() {
    Singleton* g = game();
    const int target = g->getPlayWantedCHValue();
    const int best = g->getPlayBestCHValue();
    addSprite(root_, kNumbersBackground, layout::kReferenceCenter);
    addLabel(root_, title(feedback::RoundKind::Numbers), 42, kWhite, kTitleAt);
    addSprite(root_, kOverlay, kOverlayAt)->setOpacity(255);
    addLabel(root_, gLocalizedString("DetailsSceneBestCHTitle"), 42, kGrey, kHeadingAt);
    engine::Label* goal = addLabel(root_, formatText(gLocalizedString("FeedBackSceneCH_Goal"), {target}),
                                   38.5f, kDarkGrey, kGoalAt);
    engine::Label* second = addLabel(root_, "", 38.5f, kDarkGrey, kBestAt);
    // When the best result reaches the target, one line is enough: the goal label is reworded as
    // the solution and moved from 448 to 422, between the two usual heights, and the second label
    // is blanked. Otherwise the goal stays above and the best result goes below it.
    if (target == best) {
        goal->setString(formatText(gLocalizedString("FeedBackSceneCH_Solution"), {best}));
        goal->setPosition(kSolutionAt);
        second->setString(" ");
    } else {
        second->setString(formatText(gLocalizedString("FeedBackSceneCH_BestResu"), {best}));
    }
    addLabel(root_, french::displayCalculation(g->getPlayBestCHCalc()), 38.5f, kGrey, kCalculationAt)
        ->setHorizontalAlignment(engine::TextHAlign::Center);
}

void DetailsScene::buildAdversaryCalculation() {
    Singleton* g = game();
    const int adversary = profile().get(profile::keys::adversary);
    // The name key takes the adversary's number on two digits, so 3 reads "AdversaireName03".
    const std::string name = gLocalizedString("AdversaireName" + formatText("%02d", {adversary}));

    addSprite(root_, kNumbersBackground, layout::kReferenceCenter);
    addSprite(root_, kOverlay, kOverlayAt)->setOpacity(255);
    // Unlike the other two views, this one has a fixed solo title that ignores the play mode and
    // the connection.
    addLabel(root_, gLocalizedString("FeedBackSceneSoloTitleCH"), 42, kWhite, kTitleAt);
    addLabel(root_, formatText(gLocalizedString("DetailsSceneAdvCHTitle"), {name}), 42, kGrey, kHeadingAt);
    addLabel(root_, formatText(gLocalizedString("FeedBackSceneCH_Goal"), {g->getPlayWantedCHValue()}), 38.5f,
             kDarkGrey, kAdversaryGoalAt);
    addLabel(root_, french::displayCalculation(g->getPlayCPUCHCalc()), 38.5f, kGrey, kCalculationAt)
        ->setHorizontalAlignment(engine::TextHAlign::Center);
}

void DetailsScene::buildWordList() {
    Singleton* g = game();
    addSprite(root_, kLettersBackground, layout::kReferenceCenter);
    addLabel(root_, title(feedback::RoundKind::Letters), 42, kWhite, kTitleAt);
    addSprite(root_, kOverlay, kOverlayAt)->setOpacity(255);
    addLabel(root_, gLocalizedString("DetailsSceneBestLTTitle"), 42, kGrey, kHeadingAt);

    page_ = 0;
    engine::Array* words = g->getLongestWordList();
    // A missing list counts as no words, which leaves the page text empty and the right arrow
    // hidden.
    wordCount_ = words ? static_cast<int>(words->count()) : 0;
    pageCount_ = pageCountFor(wordCount_);
    // The length shown is that of the converted form of the best word, not of the word as stored.
    const int bestLength = static_cast<int>(g->convertWord(g->getPlayBestLTWord()).size());
    addLabel(root_, formatText(gLocalizedString("DetailsSceneWordCount"), {wordCount_, bestLength}), 49,
             kDarkGrey, kWordCountAt);

    // The label and the counts above must be set before updateWordList(), which does nothing
    // without a label and uses wordCount_ to bound the page.
    listLabel_ = addLabel(root_, "", 42, kGrey, kListAt);
    listLabel_->setHorizontalAlignment(engine::TextHAlign::Center);
    updateWordList();

    leftArrow_ =
        Button::buttonWithImage("GFX/AIDE/bt_aide_arrow_left", this,
                                engine::menuSelector(&DetailsScene::goLeftList), false, kLeftArrowAt);
    rightArrow_ =
        Button::buttonWithImage("GFX/AIDE/bt_aide_arrow_right", this,
                                engine::menuSelector(&DetailsScene::goRightList), false, kRightArrowAt);
    root_->addChild(leftArrow_);
    root_->addChild(rightArrow_);
    // The first page has nothing to its left, and up to five words leave nothing to its right.
    // From then on goLeftList() and goRightList() keep the arrows up to date.
    leftArrow_->setIsVisible(false);
    if (wordCount_ <= kWordsPerPage) rightArrow_->setIsVisible(false);
}

// ---- word pages ----

void DetailsScene::updateWordList() {
    if (!listLabel_) return;
    engine::Array* words = game()->getLongestWordList();
    std::string list;
    // The end is cut at the word count so that a short last page stays inside the array: with 12
    // words, page 2 covers indexes 10 and 11 instead of going up to 14.
    const int end = std::min(wordCount_, page_ * kWordsPerPage + kWordsPerPage);
    for (int i = page_ * kWordsPerPage; i < end; ++i) {
        auto* word =
            words ? dynamic_cast<engine::String*>(words->objectAtIndex(static_cast<size_t>(i))) : nullptr;
        // An element that is not a string still gets its line break, so it leaves a blank line and
        // the following words keep their places.
        if (word) list += word->getString();
        list += "\n";
    }
    listLabel_->setString(list);
}

void DetailsScene::goRightList(engine::Ref*) {
    if (page_ >= pageCount_) return;
    // Tested before the page changes, since only a move away from page 0 has to bring the left
    // arrow back. The right arrow is tested after the change, against the page reached: with 3
    // pages, arriving at page 2 gives 2 + 1 == 3 and hides it.
    if (page_ == 0) leftArrow_->setIsVisible(true);
    page_ += 1;
    updateWordList();
    if (page_ + 1 == pageCount_) rightArrow_->setIsVisible(false);
}

void DetailsScene::goLeftList(engine::Ref*) {
    if (page_ < 1) return;
    // Mirror of goRightList(): leaving the last page shows the right arrow again, so this test
    // needs the old page number, while the left arrow is hidden once the new one is 0.
    if (page_ + 1 == pageCount_) rightArrow_->setIsVisible(true);
    page_ -= 1;
    updateWordList();
    if (page_ == 0) leftArrow_->setIsVisible(false);
}

// ---- leaving ----

void DetailsScene::goToFeedBack(engine::Ref*) {
    // Disabling the button would not stop the back key, which calls this method directly; the flag
    // covers both, so the feedback scene is created and swapped in only once.
    if (leaving_) return;
    leaving_ = true;
    closeButton_->setIsEnabled(false);
    engine::Director::getInstance()->replaceScene(newFeedBackScene());
}

void DetailsScene::keyBackClicked() {
    goToFeedBack();
}
