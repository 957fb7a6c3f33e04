// The --redis URL: where Redis is, its database and password; a URL that
// cannot be read is refused without repeating it (it may hold a password).
#include <gtest/gtest.h>

#include "RedisRoomStore.h"

namespace {

TEST(RedisUrl, EachPartIsReadWithItsDefault) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port, db;
        const char* password;
        const char* printable;
    };
    const Case cases[] = {
        {"redis://127.0.0.1:6380/2", true, "127.0.0.1", 6380, 2, "", "127.0.0.1:6380/2"},
        {"redis://cache.example", true, "cache.example", 6379, 0, "", "cache.example:6379/0"},
        {"redis://:s3cret@10.0.0.5:6379/0", true, "10.0.0.5", 6379, 0, "s3cret", "10.0.0.5:6379/0"},
        {"redis://default:s3cret@10.0.0.5", true, "10.0.0.5", 6379, 0, "s3cret", "10.0.0.5:6379/0"},
        {"redis://", true, "127.0.0.1", 6379, 0, "", "127.0.0.1:6379/0"},
        {"http://127.0.0.1:6379", false, "", 0, 0, "", ""},
        {"redis://:s3cret@host:99999", false, "", 0, 0, "", ""},
        {"redis://host:6379/x", false, "", 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        zserver::RedisAddress a;
        std::string error;
        ASSERT_EQ(zserver::parseRedisUrl(c.url, &a, &error), c.ok) << c.url;
        if (!c.ok) {
            EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(a.host, c.host) << c.url;
        EXPECT_EQ(a.port, c.port) << c.url;
        EXPECT_EQ(a.db, c.db) << c.url;
        EXPECT_EQ(a.password, c.password) << c.url;
        EXPECT_EQ(a.printable(), c.printable) << c.url;
    }
}

// Several instances, separated by commas, in the order given (which decides
// where each room is); one given twice, or one that cannot be read, is refused.
TEST(RedisUrl, SeveralInstancesAreReadInTheirOrder) {
    struct Case {
        const char* urls;
        std::vector<std::string> printable;  // empty: refused
    };
    const Case cases[] = {
        {"redis://10.0.0.5:6379/0,redis://10.0.0.6:6379/0", {"10.0.0.5:6379/0", "10.0.0.6:6379/0"}},
        {"redis://:s3cret@10.0.0.6,redis://10.0.0.5/1", {"10.0.0.6:6379/0", "10.0.0.5:6379/1"}},
        {"redis://10.0.0.5", {"10.0.0.5:6379/0"}},
        {"redis://10.0.0.5,redis://10.0.0.5:6379/0", {}},
        {"redis://10.0.0.5,", {}},
        {"redis://10.0.0.5,http://10.0.0.6", {}},
        {"redis://:s3cret@10.0.0.5,redis://:s3cret@10.0.0.6:port", {}},
    };
    for (const Case& c : cases) {
        std::vector<zserver::RedisAddress> list;
        std::string error;
        ASSERT_EQ(zserver::parseRedisUrls(c.urls, &list, &error), !c.printable.empty()) << c.urls;
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
        std::vector<std::string> got;
        for (const auto& a : list) got.push_back(a.printable());
        if (!c.printable.empty()) EXPECT_EQ(got, c.printable) << c.urls;
    }
}

}  // namespace
