// lanerix-cli mkb10 import FILE
// Loads the ICD-10 classifier from a CSV file into the program folder's
// database (see references/mkb10/mkb10_import.h).
#include "app/session.h"
#include "cli/cli_common.h"
#include "common/errors.h"
#include "platform/platform.h"
#include "references/mkb10/mkb10_import.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

const char *kUsage =
    "usage: lanerix-cli [--home DIR] mkb10 import FILE\n"
    "Replaces the ICD-10 classifier (table KL_MKB10) of the program folder's database by the\n"
    "rows of FILE, a CSV file whose first row names the columns: identifier (ID), code\n"
    "(MKB_CODE or CODE), name (MKB_NAME or NAME) and parent identifier (ID_PARENT, PARENT_ID\n"
    "or PARENT); other columns are ignored. The file is UTF-8 or Windows-1251, separated by\n"
    "\";\", \",\" or tabs. Rows that certificates refer to keep their IDs (matched by code); a\n"
    "file that lacks one of their codes is refused. All rows are replaced in one\n"
    "transaction. Exit status: 0 when the classifier was loaded (a summary on standard\n"
    "output), 1 on any failure, the classifier unchanged (the reason on standard error) or\n"
    "a wrong command line; --help prints this text.\n";

} // namespace

int lxcli_mkb10(const std::vector<std::string> &args)
{
    if (lx::cli::asksHelp(args)) {
        std::cout << kUsage;
        return 0;
    }
    // The shape must be exactly "import FILE". A FILE that begins with "--" counts as a misplaced
    // option, so "import --force" prints the usage and returns 1, not 2 as in the other commands.
    if (args.size() != 2 || args[0] != "import" || args[1].rfind("--", 0) == 0) {
        std::cerr << kUsage;
        return 1;
    }

    // The file first: a file that cannot be loaded does not need the database.
    const lx::Mkb10File file = lx::ReadMkb10File(args[1]);

    // The database lookup runs only after the CSV was read, so a file that cannot be read stops
    // the command before any connection is made.
    fb::ConnectParams params;
    params.database =
        lx::platform::findCaseInsensitive(lx::platform::programFolder(), "DataBase\\BDLPU.FDB")
            .string();
    params.password = lx::AdminPassword();
    fb::Database db;
    // An attach failure is reported with the database path in front of the driver's text.
    try {
        db.attach(params);
    } catch (const fb::Error &e) {
        return lx::cli::fail(params.database + ": " + e.what());
    }
    lx::Mkb10ImportResult result;
    // Only fb::Error is turned into a message here; other exceptions from ImportMkb10 propagate.
    // The usage text says the replacement runs in one transaction, so the message can say the
    // classifier is unchanged.
    try {
        result = lx::ImportMkb10(db, file);
    } catch (const fb::Error &e) {
        return lx::cli::fail(std::string("Ошибка базы данных: ") + e.what() +
                             " Классификатор не изменён.");
    }
    // The encoding is the one ReadMkb10File settled on; the four counts come from the import
    // result.
    std::cout << "Классификатор МКБ-10 загружен (" << file.encoding << "): классов "
              << result.classes << ", блоков " << result.blocks << ", кодов " << result.codes
              << "; сохранено ID, на которые ссылаются ЛН: " << result.keptReferences << '\n';
    return 0;
}
