// The texts users see for database errors.
#include "app/session.h"

#include "tests/support/case_name.h"
#include <gtest/gtest.h>

namespace {

struct Case
{
    int sqlCode;
    const char *server;
    const char *expected;
};

class ErrorText : public ::testing::TestWithParam<Case>
{
};

TEST_P(ErrorText, IsTranslated)
{
    const Case &c = GetParam();
    EXPECT_EQ(lx::TranslateDbErrorText(c.sqlCode, c.server), c.expected);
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
        Case{-1, "deadlock", "deadlock"}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.server); });

} // namespace
