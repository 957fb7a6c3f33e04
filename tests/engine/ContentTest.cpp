/*
 * Checks how the engine finds, loads, shares and drops its content, from pictures, sprite sheets
 * and sounds to labels, plain files and typed text. The tests go through shared objects reached by
 * getInstance(), while the fixture supplies the folder dir_, the drawing backend_ and the
 * missingContent() list. Objects come back autoreleased, so a test that measures what is still
 * alive first retains what it needs and drains the pool. Content that cannot be loaded still
 * yields a usable object and leaves an entry in missingContent(), which is how failures are
 * observed here.
 */
#include <sys/stat.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/Array.h"
#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextField.h"
#include "engine/Texture.h"

using namespace engine;
using enginetest::EngineTest;

class ContentTest : public EngineTest {};

TEST_F(ContentTest, SpritesTakeTheirSizeFromTheirPicture) {
    Sprite* s = Sprite::create("GFX/box.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Stops the test if the sheet fails to load: the next call finds b.png only among the frames
    // this one registers.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GFX/sheet.plist"));
    Sprite* f = Sprite::createWithSpriteFrameName("b.png");
    EXPECT_EQ(f->getContentSize(), Size(16, 16));
    // The sprite shows only its part of the sheet, the 16 x 16 area starting 32 across, so its
    // size is that of the frame and not of the whole picture.
    EXPECT_EQ(f->getTextureRect(), Rect(32, 0, 16, 16));
    EXPECT_TRUE(missingContent().empty());
}

TEST_F(ContentTest, MissingContentIsReportedOnceAndNeverFatal) {
    // A missing picture still gives a sprite, with size 0 x 0, so a caller can go on using it.
    // Asking for the same picture again must add no second entry.
    Sprite* s = Sprite::create("GFX/nothing.png");
    Sprite::create("GFX/nothing.png");
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    Sprite::createWithSpriteFrameName("nope.png");
    Audio::getInstance()->playEffect("Sounds/silence.m4v");
    Label::create("x", "NoSuchFont", 20);
    // Five failing calls leave four entries, in the order of their first failure. Each entry
    // starts with the kind of content, then the name as it was asked for.
    EXPECT_EQ(missingContent(), (std::vector<std::string>{"picture GFX/nothing.png", "frame nope.png",
                                                          "sound Sounds/silence.m4v", "font NoSuchFont"}));
}

TEST_F(ContentTest, SoundNamesMapToTheShippedFileAndPlaysAreRecorded) {
    // Callers ask for the .m4v name, and the lookup answers with the file that is really in the
    // folder, here a .wav.
    EXPECT_EQ(FileUtils::getInstance()->fullPathForSound("Sounds/click.m4v"),
              (dir_ / "Sounds/click.wav").string());
    Audio* audio = Audio::getInstance();
    // Set before the play, because the record keeps the volume in force when the sound started;
    // the 0.0f checked below comes from here.
    audio->setEffectsVolume(0);
    unsigned handle = audio->playEffect("Sounds/click.m4v");
    // A play returns a handle other than 0 even at volume 0.
    EXPECT_NE(handle, 0u);
    audio->stopEffect(handle);
    audio->playBackgroundMusic("Sounds/click.m4v", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Resuming first means the last check sees the effect of the stop and not what the pause left
    // behind.
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Pausing, resuming and stopping add no record, so two plays give two entries. The assertion
    // also guards the indexing that follows.
    ASSERT_EQ(audio->played().size(), 2u);
    EXPECT_EQ(audio->played()[0].kind, "effect");
    EXPECT_EQ(audio->played()[0].volume, 0.0f);
    EXPECT_EQ(audio->played()[1].kind, "music");
    EXPECT_TRUE(audio->played()[1].loop);
}

TEST_F(ContentTest, UnusedTexturesAndFramesAreDropped) {
    TextureCache* textures = TextureCache::getInstance();
    {
        Sprite* kept = Sprite::create("GFX/box.png");
        // This reference carries the sprite, and so its texture, through the drain below. The
        // second sprite has only the pool's reference.
        kept->retain();
        Sprite::create("GFX/bt_ok_up.png");
        // Must come before the textures are swept: until the pool lets go of the second sprite,
        // bt_ok_up.png still counts as used.
        AutoreleasePool::instance().drain();
        textures->removeUnusedTextures();
        EXPECT_NE(textures->textureForKey("GFX/box.png"), nullptr);
        EXPECT_EQ(textures->textureForKey("GFX/bt_ok_up.png"), nullptr);
        kept->release();
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GFX/sheet.plist");
    // No sprite was made from the sheet, so none of its frames is in use and a.png goes at once.
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("a.png"));
    // The kept sprite was released and the frames are gone, so nothing uses a texture any more and
    // the cache must end empty.
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->count(), 0u);
    // The backend is asked too, since an emptied cache alone would not show that the drawing side
    // gave its textures back.
    EXPECT_EQ(backend_.liveTextures(), 0u);
}

TEST_F(ContentTest, ASheetsFramesStayUntilTheLastScreenThatAddedItRemovesIt) {
    // Two screens add the same sheet (the next round opened before the last one goes).
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("GFX/sheet.plist"));
    // Adding a sheet already present succeeds and counts as a second holder, so it takes two
    // removes to drop the frames.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("GFX/sheet.plist"));
    frames->removeSpriteFramesFromFile("GFX/sheet.plist");
    EXPECT_TRUE(frames->hasSpriteFrame("a.png")) << "the second screen still uses it";
    frames->removeSpriteFramesFromFile("GFX/sheet.plist");
    EXPECT_FALSE(frames->hasSpriteFrame("a.png"));
    // A sheet added again after it went is whole again, and goes with its one remove.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("GFX/sheet.plist"));
    EXPECT_TRUE(frames->hasSpriteFrame("b.png"));
    // One remove is enough here, which shows that the count started again from nothing after the
    // sheet went.
    frames->removeSpriteFramesFromFile("GFX/sheet.plist");
    EXPECT_FALSE(frames->hasSpriteFrame("b.png"));
}

TEST_F(ContentTest, UnusedTexturesWithinTheBudgetStayMostRecentlyUsedFirst) {
    TextureCache* textures = TextureCache::getInstance();
    // A texture is charged four bytes for each pixel, so one of 40 x 20 costs 3200. The budgets
    // below are built from these exact sums and so test the limit itself: a texture that just fits
    // is kept.
    const auto bytesOf = [](Texture2D* t) {
        return static_cast<size_t>(t->getPixelsWide() * t->getPixelsHigh() * 4);
    };
    Texture2D* box = textures->addImage("GFX/box.png");
    Texture2D* ok = textures->addImage("GFX/bt_ok_up.png");
    ASSERT_TRUE(box && ok);
    const size_t okBytes = bytesOf(ok), both = bytesOf(box) + okBytes;
    struct Case {
        const char* what;
        size_t budget;
        const char* usedLast;
        bool boxKept, okKept;
    };
    const Case cases[] = {
        {"room for both", both, "GFX/box.png", true, true},
        {"room for the last used, the box", bytesOf(box), "GFX/box.png", true, false},
        {"room for the last used, the button", okBytes, "GFX/bt_ok_up.png", false, true},
        {"no room", 0, "GFX/box.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Adding a cached picture again marks it as used, and adding one that the previous case
        // dropped loads it again. Each case therefore starts with both pictures cached and
        // usedLast as the more recent.
        textures->addImage(c.usedLast == std::string("GFX/box.png") ? "GFX/bt_ok_up.png" : "GFX/box.png");
        textures->addImage(c.usedLast);
        textures->setUnusedBudget(c.budget);
        textures->removeUnusedTextures();
        EXPECT_EQ(textures->textureForKey("GFX/box.png") != nullptr, c.boxKept);
        EXPECT_EQ(textures->textureForKey("GFX/bt_ok_up.png") != nullptr, c.okKept);
    }
    // A picture a sprite holds stays whatever the budget, and is not counted in it.
    Sprite* held = Sprite::create("GFX/box.png");
    held->retain();
    textures->addImage("GFX/bt_ok_up.png");
    // This budget has room for the button alone. Were the held box counted in it, the two together
    // would go over.
    textures->setUnusedBudget(okBytes);
    textures->removeUnusedTextures();
    EXPECT_NE(textures->textureForKey("GFX/box.png"), nullptr);
    EXPECT_NE(textures->textureForKey("GFX/bt_ok_up.png"), nullptr);
    held->release();
    // The sprite had two references, one from retain and one from the pool. Both must go before
    // its texture counts as unused.
    AutoreleasePool::instance().drain();
    textures->setUnusedBudget(0);
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->count(), 0u);
}

TEST_F(ContentTest, LabelsTakeTheirTextSizeOrTheirBox) {
    Label* free = Label::create("Suite", "Thonburi", 20);
    EXPECT_GT(free->getContentSize().width, 0);
    EXPECT_EQ(free->getContentSize(), free->getTextSize());
    Label* boxed =
        Label::create("Bonjour", "Thonburi", 20, Size(300, 80), TextHAlign::Center, TextVAlign::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(300, 80));
    EXPECT_TRUE(boxed->fitsBox());
    // Whether the text fits is judged on the current string, so a box that held \"Bonjour\" can
    // overflow after a change.
    boxed->setString(std::string(200, 'x'));
    EXPECT_FALSE(boxed->fitsBox());
}

TEST_F(ContentTest, FilesAreFoundAlongTheSearchPaths) {
    FileUtils* files = FileUtils::getInstance();
    enginetest::writeFile(dir_ / "second/only.txt", "second");
    enginetest::writeFile(dir_ / "GFX/both.txt", "first");
    enginetest::writeFile(dir_ / "second/GFX/both.txt", "second");
    // The added folder is searched after dir_: only.txt is found in it, while both.txt still comes
    // from the first folder.
    files->addSearchPath((dir_ / "second").string());
    EXPECT_EQ(files->getFileData("only.txt"), "second");
    EXPECT_EQ(files->getFileData("GFX/both.txt"), "first");
    // Starts as true so that only the call can make it false. The flag is needed because an empty
    // result alone could also be an empty file.
    bool ok = true;
    EXPECT_EQ(files->getFileData("none.txt", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(files->isFileExist("none.txt"));
}

TEST_F(ContentTest, OnlyRegularFilesAreReadAndWhatIsNotCountsAsMissing) {
    // A FIFO nobody writes to, a folder and an endless device: none is waited
    // on or read without end, each is logged and counts as missing.
    ASSERT_EQ(::mkfifo((dir_ / "GFX/fifo.png").c_str(), 0600), 0);
    std::filesystem::create_directories(dir_ / "GFX/folder.png");
    FileUtils* files = FileUtils::getInstance();
    for (const std::string name : {"GFX/fifo.png", "GFX/folder.png", "/dev/zero"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files->isFileExist(name));
        bool ok = true;
        // Captures just this one read, so the message found can only be its own. The capture has
        // to be ended before the next turn starts another.
        testing::internal::CaptureStderr();
        EXPECT_EQ(files->getFileData(name, &ok), "");
        EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
        EXPECT_FALSE(ok);
        // Unlike getFileData, this takes a path as it stands without searching, so relative names
        // are joined to dir_ first.
        EXPECT_EQ(readRegularFile(name[0] == '/' ? name : (dir_ / name).string(), 100).status,
                  FileRead::Outcome::NotRegular);
    }
    EXPECT_EQ(Sprite::create("GFX/fifo.png")->getContentSize(), Size(0, 0));
    // The reads in the loop failed as well but added nothing here: only the sprite's failed load
    // is in the list.
    EXPECT_EQ(missingContent(), std::vector<std::string>{"picture GFX/fifo.png"});

    // The size bound: at the bound the file is read, one byte beyond it is refused.
    enginetest::writeFile(dir_ / "ten.txt", "0123456789");
    EXPECT_EQ(readRegularFile((dir_ / "ten.txt").string(), 10).data, "0123456789");
    EXPECT_EQ(readRegularFile((dir_ / "ten.txt").string(), 9).status, FileRead::Outcome::TooLarge);
    EXPECT_EQ(readRegularFile((dir_ / "none.txt").string(), 9).status, FileRead::Outcome::Missing);
}

TEST_F(ContentTest, ArraysHoldTheirObjects) {
    // Compared with the count at the end, so objects that other code keeps alive do not matter.
    long before = Ref::liveCount();
    {
        Array* a = Array::create();
        a->retain();
        a->addString("AIMER");
        a->addString("MARIE");
        // From here the array lives by the retain above and its strings by the array alone, which
        // is what the test's name claims.
        AutoreleasePool::instance().drain();
        EXPECT_EQ(a->strings(), (std::vector<std::string>{"AIMER", "MARIE"}));
        a->removeObjectAtIndex(0);
        EXPECT_EQ(a->stringAtIndex(0), "MARIE");
        a->release();
    }
    EXPECT_EQ(Ref::liveCount(), before);
}

namespace {
// Records what the field asks and answers true to refuse. The count is read before the new text
// goes in, so with eight characters present the ninth is refused, while a line break always passes
// so that Return can still end the input.
class Limit : public TextFieldDelegate {
  public:
    bool onTextFieldInsertText(TextField* f, const std::string& text) override {
        inserts.push_back(text);
        return text != "\n" && f->getCharCount() >= 8;
    }
    bool onTextFieldDeleteBackward(TextField*, const std::string& deleted) override {
        deletes.push_back(deleted);
        return false;
    }
    bool onTextFieldDetachWithIME(TextField*) override {
        ++detached;
        return false;
    }
    std::vector<std::string> inserts, deletes;
    int detached = 0;
};
}  // namespace

TEST_F(ContentTest, TextFieldCountsCharactersAndAsksItsDelegate) {
    Scene* scene = Scene::create();
    TextField* field = TextField::create("Joueur", "Thonburi", 52.5f);
    Limit limit;
    field->setDelegate(&limit);
    scene->addChild(field);
    run(scene);
    EXPECT_EQ(field->getString(), "Joueur");  // the placeholder while empty
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(backend_.textInputActive());
    // Seven characters but nine bytes in UTF-8, as é and ï take two each; the count must be of
    // characters.
    Driver::type("Héloïse");
    EXPECT_EQ(field->getCharCount(), 7u);
    Driver::type("é");
    Driver::type("z");  // a ninth character is refused
    EXPECT_EQ(field->getText(), "Héloïseé");
    // Takes away the whole two-byte é, and the delegate is told exactly what was deleted.
    Driver::key("BackSpace");
    EXPECT_EQ(limit.deletes, std::vector<std::string>{"é"});
    EXPECT_EQ(field->getText(), "Héloïse");
    Driver::key("Return");
    EXPECT_EQ(limit.detached, 1);
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(backend_.textInputActive());
    Driver::type("x");  // not attached: nothing reaches it
    EXPECT_EQ(field->getText(), "Héloïse");
}

TEST_F(ContentTest, ASoundsMp3ComesBeforeItsWave) {
    // The web build ships its sounds as MP3 beside no wave; a folder with both takes the MP3.
    enginetest::writeFile(dir_ / "Sounds/click.mp3", "ID3");
    EXPECT_EQ(FileUtils::getInstance()->fullPathForSound("Sounds/click.m4v"),
              (dir_ / "Sounds/click.mp3").string());
}
