#pragma once
// Calendar dates for test records, and the day the tests take as "today".

#include "fbdb/fbdb.h"

#include <chrono>

namespace lx::test {

// The date y-m-d as the database layer holds it.
inline fb::Date D(int y, unsigned m, unsigned d)
{
    return fb::Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

} // namespace lx::test
