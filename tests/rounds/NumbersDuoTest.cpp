// The numbers round between two devices: the draw read off the link, the
// answers exchanged, the best result shared (the link's record filled as the peer would).
#include <gtest/gtest.h>

#include "numbers/NumbersDuo.h"

namespace {

class NumbersDuoTest : public ::testing::Test {
  protected:
    MultipeerConnectivityInterface& link = *MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    void TearDown() override { NumbersDuo::takeAnswers(link); }
};

TEST_F(NumbersDuoTest, TheDrawIsTakenOnceAndTheLinkKeepsZeros) {
    const int numbers[6] = {75, 4, 8, 10, 1, 9};
    for (int k = 0; k < 6; ++k) link.numbers[k] = numbers[k];
    link.digits[0] = 3, link.digits[1] = 7, link.digits[2] = 9;
    EXPECT_EQ(NumbersDuo::takeTiles(link), (std::array<int, 6>{75, 4, 8, 10, 1, 9}));
    EXPECT_EQ(NumbersDuo::takeTargetDigits(link), (std::array<int, 3>{3, 7, 9}));
    EXPECT_EQ(NumbersDuo::takeTiles(link), (std::array<int, 6>{}));
    EXPECT_EQ(NumbersDuo::takeTargetDigits(link), (std::array<int, 3>{}));
}

TEST_F(NumbersDuoTest, TheFirstToAnswerSolvesAndBothDecideOnTheSameBest) {
    EXPECT_TRUE(NumbersDuo::sendAnswer(link, 379)) << "the peer has not answered: this device solves";
    NumbersDuo::shareBest(link, 379, "75*4+79");
    EXPECT_FALSE(NumbersDuo::answersReady(link)) << "the peer's answer is still to come";
    link.peerValue = 380;
    link.peerValueReceived = true;
    ASSERT_TRUE(NumbersDuo::answersReady(link));
    const NumbersDuo::PeerAnswers answers = NumbersDuo::takeAnswers(link);
    EXPECT_EQ(answers.peerValue, 380);
    EXPECT_EQ(answers.bestValue, 379);
    EXPECT_EQ(answers.bestCalc, "75*4+79");
    EXPECT_FALSE(NumbersDuo::answersReady(link)) << "the next round starts from an empty record";
    EXPECT_TRUE(link.bestCalc.empty());

    // The second to answer finds the peer's answer and the best result in already.
    link.peerValue = 377;
    link.peerValueReceived = true;
    link.bestValue = 379;
    link.bestCalc = "75*4+79";
    link.bestReady = true;
    EXPECT_FALSE(NumbersDuo::sendAnswer(link, 379)) << "the peer solved it";
    EXPECT_TRUE(NumbersDuo::answersReady(link));
}

}  // namespace
