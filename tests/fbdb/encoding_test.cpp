// The code page conversions at the database's edge: what each direction makes
// of Cyrillic, of characters the code page lacks and of broken UTF-8, and that
// a conversion is not disturbed by the one before it or by other threads.
#include "encoding/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct Case
{
    const char *name;
    std::string utf8;     // given to utf8ToCp1251
    std::string cp1251;   // expected
    std::string backUtf8; // cp1251ToUtf8 of that
};

TEST(Encoding, Utf8AndWindows1251BothWays)
{
    const std::vector<Case> cases = {
        {"ascii", "LN 123", "LN 123", "LN 123"},
        {"cyrillic", "Ёж и ёлка", "\xA8\xE6 \xE8 \xB8\xEB\xEA\xE0", "Ёж и ёлка"},
        {"numero sign", "№ 5", "\xB9 5", "№ 5"},
        {"not in the code page", "a→b", "a?b", "a?b"},
        {"stray continuation byte",
         "a\x80"
         "b",
         "a?b", "a?b"},
        {"truncated sequence at the end", "Я\xD0", "\xDF?", "Я?"},
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         "a?b", "a?b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lx::enc::utf8ToCp1251(c.utf8), c.cp1251);
        EXPECT_EQ(lx::enc::cp1251ToUtf8(c.cp1251), c.backUtf8);
    }
    // A byte the code page leaves undefined.
    EXPECT_EQ(lx::enc::cp1251ToUtf8("a\x98"
                                    "b"),
              "a?b");
}

TEST(Encoding, Cp866BothWays)
{
    EXPECT_EQ(lx::enc::utf8ToCp866("Москва"), "\x8C\xAE\xE1\xAA\xA2\xA0");
    EXPECT_EQ(lx::enc::cp866ToUtf8("\x8C\xAE\xE1\xAA\xA2\xA0"), "Москва");
    EXPECT_EQ(lx::enc::utf8ToCp866("ул. «Ленина»"), "\xE3\xAB. ?\x8B\xA5\xAD\xA8\xAD\xA0?");
}

// A conversion cut short by broken input leaves nothing behind for the next
// one, in this thread or another.
TEST(Encoding, ConversionsAreIndependent)
{
    const std::string text = "Иванова Мария Петровна";
    const std::string cp = lx::enc::utf8ToCp1251(text);
    EXPECT_EQ(lx::enc::utf8ToCp1251("Я\xD0"), "\xDF?");
    EXPECT_EQ(lx::enc::utf8ToCp1251(text), cp);
    EXPECT_EQ(lx::enc::cp1251ToUtf8(cp), text);

    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if (i % 7 == 0)
                    lx::enc::utf8ToCp1251("ж\xE2\x82");
                if (lx::enc::cp1251ToUtf8(lx::enc::utf8ToCp1251(text)) != text)
                    ++wrong[static_cast<std::size_t>(t)];
            }
        });
    for (std::thread &th : threads)
        th.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

} // namespace
