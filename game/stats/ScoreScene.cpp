/*
 * Shows a profile's statistics as one label per line in the scrolling list inherited from
 * ScrollingListScene. The texts come from stats::statTexts and the styles and heights from
 * stats::kLines, matched by index; the base class then moves the labels between the limits given
 * to initList.
 */
#include "stats/ScoreScene.h"

#include <string>

#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr float kNameX = 480;    // the name line, centred
constexpr float kMarginX = 230;  // the other lines, from their left edge
constexpr float kBoldSize = 38.5f;
constexpr float kLineSize = 31.5f;

// The name line never goes below its starting height, the last line never above 80.
constexpr scrolling::Limits kLimits{500, 80, 210};
constexpr int kFirst = 0, kLast = stats::kLineCount - 1;

}  // namespace

engine::Scene* ScoreScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (ScoreScene* layer = create()) scene->addChild(layer);
    return scene;
}

ScoreScene* ScoreScene::create() {
    return engine::createAutoreleased<ScoreScene>();
}

// ---- build ----

bool ScoreScene::init() {
    // The list node the labels are added to exists only after this succeeds.
    if (!initList("StatSceneTitle", kLimits)) return false;
    addArrowButtons();
    creatStatLabelArray();
    return true;
}

void ScoreScene::creatStatLabelArray() {
    // The current time is reduced to a day here and handed in with the store, the slot and the
    // text lookup.
    const auto texts =
        stats::statTexts(*store(), slot(), gLocalizedString, daily::parisDay(engine::Random::time()));
    for (int i = 0; i < stats::kLineCount; ++i) {
        const stats::StatLine& line = stats::kLines[static_cast<size_t>(i)];
        // Every style but Count is bold and larger.
        const bool bold = line.style != stats::LineStyle::Count;
        engine::Label* label =
            engine::Label::create(texts[static_cast<size_t>(i)], bold ? layout::kBoldFont : layout::kFont,
                                  bold ? kBoldSize : kLineSize);
        label->setColor(layout::kGrey);
        if (line.style == stats::LineStyle::Name) {
            label->setPosition(Vec2(kNameX, line.y));
        } else {
            // Left-anchored, so lines of any length share one margin; the name keeps its centre on
            // kNameX.
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(Vec2(kMarginX, line.y));
        }
        statLabels_[static_cast<size_t>(i)] = label;
        addListNode(label);
    }
    // Scrolling is measured on these two labels. The floor of 80 becomes 80 + 74 = 154 in the
    // list's frame: a last line at -100 moves the full 210 to 110, then only 44.
    setListEnds(statLabels_[kFirst], statLabels_[kLast]);
}
