/*
 * Builds one address database per test suite with the schema creator and fills it with the KLADR
 * extract below. Each test then gets its own copy of that file, named by the private registry's
 * DataAddr value. SetUpTestSuite has to run before any SetUp, because SetUp copies the suite's
 * file into the test's folder. binding() makes a new object on the main key on each call, and
 * TearDown releases it before the fixture's folders are destroyed.
 */
#include "tests/address/address_fixture.h"

#include "app/ini_values.h"
#include "dbadmin/database_create.h"

namespace fs = std::filesystem;

namespace addrtest {

namespace {

// Rows of the six level tables: two regions, two districts, one city, one settlement, four streets
// and three house rows. Rows with an empty postcode or tax office, such as Садовая, make the
// lookups fall back to the level above.
const char *const kExtract[] = {
    "insert into ADDR1 values ('50','000','000','000',0,'Московская','обл','','5000')",
    "insert into ADDR1 values ('77','000','000','000',0,'Москва','г','101000','7700')",
    "insert into ADDR2 values ('50','001','000','000',0,'Балашихинский','р-н','143900','5001')",
    "insert into ADDR2 values ('50','002','000','000',0,'Волоколамский','р-н','','5004')",
    "insert into ADDR3 values ('50','001','002','000',0,'Купавна','г','142450','5031')",
    "insert into ADDR4 values ('50','001','002','001',0,'Соколово','д','142451','')",
    "insert into ADDR5 values ('50','001','002','000','0001',0,'Лесная','ул','142452','')",
    "insert into ADDR5 values ('50','001','002','000','0002',0,'Садовая','ул','','')",
    "insert into ADDR5 values ('50','001','002','001','0001',0,'Полевая','ул','','')",
    "insert into ADDR5 values ('77','000','000','000','0001',0,'Тверская','ул','125009','7710')",
    "insert into ADDR6 values ('50','001','002','000','0001','0001','1,3,5/1,12к2стр1',"
    "'ДОМ','142455','5031')",
    "insert into ADDR6 values ('50','001','002','000','0001','0002','Ч(2-30)','ДОМ','142456','')",
    "insert into ADDR6 values "
    "('77','000','000','000','0001','0001','1,Н(3-25)','ДОМ','125009','7710')",
};

// The one place that gives the connection settings for every attach to the extract.
fb::ConnectParams params(const fs::path &file)
{
    return lx::test::dbParams({}, file, 1);
}

} // namespace

lx::test::TempDir *AddressTest::s_base = nullptr;

// Attaches, runs all statements in one transaction and commits after the last one. If a statement
// throws, commit is never reached.
void execOn(const fs::path &file, const std::vector<std::string> &sql)
{
    fb::Database db;
    db.attach(params(file));
    fb::Transaction tr(db);
    for (const std::string &s : sql)
        fb::executeImmediate(tr, s);
    tr.commit();
    db.detach();
}

void AddressTest::SetUpTestSuite()
{
    s_base = new lx::test::TempDir;
    fb::ConnectParams p = params(*s_base / "ADDRESS.FDB");
    p.forcedWrites = false;
    lx::dbadmin::createAddressDatabase(p);
    execOn(*s_base / "ADDRESS.FDB",
           std::vector<std::string>(std::begin(kExtract), std::end(kExtract)));
}

void AddressTest::TearDownTestSuite()
{
    delete s_base;
    s_base = nullptr;
}

void AddressTest::SetUp()
{
    // copy_file throws if the target already exists, so this relies on each test's folder being
    // new.
    fs::copy_file(*s_base / "ADDRESS.FDB", dbFile());
    lx::TIniValues(lx::kMainKey).WriteString("DataAddr", dbFile().string());
}

void AddressTest::TearDown()
{
    // Released here, before the fixture's folders and registry are destroyed.
    qv.reset();
}

lx::address::TQvAddress &AddressTest::binding()
{
    qv = std::make_unique<lx::address::TQvAddress>(lx::kMainKey, messages, dir.path());
    return *qv;
}

} // namespace addrtest
