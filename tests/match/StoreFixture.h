/*
 * Gives a test its own key-value store on a fresh temporary folder, built before the test body and
 * deleted after it, so that no value carries over between tests.
 */
#pragma once
// A profile store of its own in a temporary folder, for the match rules.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/UserDefault.h"

namespace matchtest {

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorm-match-XXXXXX").string();
        // mkdtemp writes the final name into the pattern itself, so dir_ is taken only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        store_ = std::make_unique<engine::UserDefault>(dir_.string());
    }
    void TearDown() override {
        // The store goes before its folder; the error code keeps a failed removal from throwing.
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    engine::UserDefault& store() { return *store_; }
    int get(const std::string& key) { return store_->getIntegerForKey(key); }
    void set(const std::string& key, int value) { store_->setIntegerForKey(key, value); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::UserDefault> store_;
};

}  // namespace matchtest
