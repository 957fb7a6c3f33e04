#pragma once
// The dictionary tables the build made, loaded once for a whole test suite.
// Each suite that derives from it gets a dictionary of its own.
#include <gtest/gtest.h>

#include "core/WordDictionary.h"

template <class Suite>
class BuiltDictionary : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dict = new WordDictionary;
        loaded = dict->loadAll(ZORM_TEST_ASSETS);
    }
    static void TearDownTestSuite() {
        delete dict;
        dict = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(loaded) << "the dictionary files in " ZORM_TEST_ASSETS "/BIN are missing";
    }

    static inline WordDictionary* dict = nullptr;
    static inline bool loaded = false;
};
