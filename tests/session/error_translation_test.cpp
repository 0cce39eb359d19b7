// The texts users see for database errors.
#include "app/session.h"

#include "tests/support/case_name.h"
#include <gtest/gtest.h>
#include <ibase.h>

namespace {

struct Case
{
    int sqlCode;
    const char *server;
    const char *expected;
    std::intptr_t gdsCode = 0; // first isc code of the server's error
};

const char *const kBusy = "Запись занята на другом рабочем месте. Повторите попытку.";

class ErrorText : public ::testing::TestWithParam<Case>
{
};

TEST_P(ErrorText, IsTranslated)
{
    const Case &c = GetParam();
    EXPECT_EQ(lx::TranslateDbErrorText(c.sqlCode, c.server, c.gdsCode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorText,
    ::testing::Values(
        Case{-625, "validation error for column X, value \"*** null ***\"",
             "Незаполнены ОБЯЗАТЕЛЬНЫЕ ПОЛЯ.\r\nvalidation error for column X, value \"*** null "
             "***\""},
        Case{-104, "Token unknown - line 1, column 5",
             "Ошибка в SQL-выражении: Token unknown - line 1, column 5"},
        Case{-803, "violation of PRIMARY or UNIQUE KEY constraint",
             "Дублирование ключевого значения: violation of PRIMARY or UNIQUE KEY constraint"},
        // Both keywords: the foreign-key prefix stands in front of the violation prefix.
        Case{-530, "violation of FOREIGN KEY constraint \"FK_A\"",
             "Нарушение связки ключевых значений: Дублирование ключевого значения: "
             "violation of FOREIGN KEY constraint \"FK_A\""},
        Case{-901, "attempt to store duplicate value",
             "Запись с такими ключевыми значениями уже существует: attempt to store duplicate "
             "value"},
        Case{-551, "no permission for read access",
             "Не достаточно прав : no permission for read access"},
        Case{-206, "Column unknown", "Параметр (поле) не определено (отсутствует): Column unknown"},
        Case{-802, "string truncation",
             "Арифметическое исключение, переполнение поля с типом numeric или string: "
             "string truncation"},
        Case{-1, "field must not be null",
             "Поле является обязательным для заполнения: field must not be null\r\n"
             "Заполните обязательные поля или отмените редакцию."},
        // Lower case in the server text still matches; a text without keywords passes.
        Case{-1, "deadlock", "deadlock"},
        // Another workstation holds or changed the row: told by the error's
        // code, whatever the server's words.
        Case{-913, "deadlock\nupdate conflicts with concurrent update", kBusy, isc_deadlock},
        Case{-901, "lock conflict on no wait transaction", kBusy, isc_lock_conflict},
        Case{-901, "lock time-out on wait transaction", kBusy, isc_lock_timeout},
        Case{-901, "update conflicts with concurrent update", kBusy, isc_update_conflict},
        // A code of another kind keeps the keyword translation.
        Case{-803, "violation of PRIMARY or UNIQUE KEY constraint",
             "Дублирование ключевого значения: violation of PRIMARY or UNIQUE KEY constraint",
             isc_unique_key_violation}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.server); });

} // namespace
