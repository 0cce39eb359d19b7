// The address database made from nothing: dialect 1, its version and load
// date, and the lookups the address dialog calls, on a small KLADR extract.
#include "dbadmin/database_create.h"
#include "tests/schema/schema_fixture.h"

#include <gtest/gtest.h>

using namespace schematest;

namespace {

// The database is created once for the whole suite. Each test attaches to it and works in one
// transaction that is dropped in TearDown, so every test starts with empty ADDR tables.
class AddressDb : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The folder is held through a raw pointer because it must outlive every test of the
        // suite. It is deleted in TearDownTestSuite.
        s_dir = new TempFolder;
        lx::dbadmin::createAddressDatabase(localParams(*s_dir / "ADDRESS.FDB", 1));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        db.attach(localParams(*s_dir / "ADDRESS.FDB", 1));
        tr = std::make_unique<fb::Transaction>(db);
    }
    void TearDown() override
    {
        // The transaction ends before the detach, while the attachment it runs on still exists.
        tr.reset(); // rolls back the extract
        db.detach();
    }

    // Runs one statement inside the test's transaction, so its rows vanish with the rollback.
    void exec(const std::string &sql) { fb::executeImmediate(*tr, sql); }

    // Moscow (a region with streets of its own) and a district of the Moscow
    // region with a town, a settlement and their streets and houses.
    void loadExtract()
    {
        // The leading values are the codes of region, district, town and settlement, plus the
        // street code in ADDR5. After the name and its type come the postcode and the tax-office
        // code, either of which may be empty. In a house row the list marks odd ranges "Н(…)",
        // even ranges "Ч(…)", and plain ranges "(…)".
        const char *rows[] = {
            "insert into ADDR1 values ('77','000','000','000',0,'Москва','г','','7700')",
            "insert into ADDR1 values ('50','000','000','000',0,'Московская','обл','','')",
            "insert into ADDR2 values "
            "('50','001','000','000',0,'Балашихинский','р-н','143900','5001')",
            "insert into ADDR2 values ('50','002','000','000',0,'Волоколамский','р-н','','5004')",
            "insert into ADDR3 values ('50','000','001','000',0,'Балашиха','г','143900','5001')",
            "insert into ADDR3 values ('50','001','002','000',0,'Купавна','г','','')",
            "insert into ADDR4 values ('50','001','002','001',0,'Соколово','д','','')",
            "insert into ADDR4 values ('50','001','000','003',0,'Пестово','д','143911','')",
            "insert into ADDR5 values "
            "('77','000','000','000','0001',0,'Тверская','ул','125009','')",
            "insert into ADDR5 values ('77','000','000','000','0002',0,'Арбат','ул','','')",
            "insert into ADDR5 values ('50','001','002','001','0001',0,'Лесная','ул','','')",
            "insert into ADDR6 values ('77','000','000','000','0001','0001',"
            "'1,3,12к2стр1,Н(5-25)','ДОМ','125009','7710')",
            "insert into ADDR6 values ('77','000','000','000','0001','0002',"
            "'Ч(2-30),(40-50),5/1','ДОМ','125010','7710')",
            "insert into ADDR6 values "
            "('77','000','000','000','0001','0003','60,62','ДОМ','','7710')",
        };
        for (const char *r : rows)
            exec(r);
    }

    static TempFolder *s_dir;
    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
};

TempFolder *AddressDb::s_dir = nullptr;

} // namespace

TEST_F(AddressDb, IsDialectOneVersionTwo)
{
    // A new database is checked for dialect 1, the WIN1251 character set, GET_ADDRESS_VER
    // returning 2, and empty regions.
    EXPECT_EQ(scalar(*tr, "select mon$sql_dialect from mon$database"), "1");
    EXPECT_EQ(scalar(*tr, "select rdb$character_set_name from rdb$database"), "WIN1251");
    EXPECT_EQ(scalar(*tr, "select count(*) from rdb$procedures R"
                          " where R.rdb$procedure_name = 'GET_ADDRESS_VER'"),
              "1");
    EXPECT_EQ(scalar(*tr, "EXECUTE PROCEDURE GET_ADDRESS_VER "), "2");
    EXPECT_EQ(scalar(*tr, "select count(*) region from addr1"), "0");
}

TEST_F(AddressDb, LoadDateIsEmptyUntilRegionsAreLoaded)
{
    // Before any region is loaded, GET_ADDRESS_DATE returns one row holding an empty string.
    EXPECT_EQ(column(*tr, "select * from GET_ADDRESS_DATE"), std::vector<std::string>{""});
    // The load is stamped with the database's day: the day before or after it
    // by the same clock (they differ only when the load runs over midnight).
    // Text "yyyy-mm-dd", as the fund's KLADR state is compared with it.
    auto today = [this] {
        // lpad pads month and day to two digits, so March 5 gives "…-03-05".
        return scalar(*tr, "select extract(year from current_timestamp) || '-' ||"
                           " lpad(extract(month from current_timestamp), 2, '0') || '-' ||"
                           " lpad(extract(day from current_timestamp), 2, '0') from rdb$database");
    };
    const std::string before = today();
    loadExtract();
    const std::string stamped = scalar(*tr, "select LOAD_DATE from GET_ADDRESS_DATE");
    const std::string after = today();
    EXPECT_TRUE(stamped == before || stamped == after)
        << stamped << " not in [" << before << ", " << after << "]";
    EXPECT_EQ(column(*tr, "select count(*) from GET_ADDRESS_DATE"), std::vector<std::string>{"1"});
}

TEST_F(AddressDb, ObjectsOfALevelBelowTheGivenCodes)
{
    loadExtract();
    struct Case
    {
        // The region, district, town and settlement codes, then the level wanted: 1 regions, 2
        // districts, 3 towns, 4 settlements, 5 streets.
        const char *call;              // arguments of GET_OLDNAME
        std::vector<std::string> rows; // codes and shown name, ordered by name
    };
    // Worked cases: under '77' at level 2 there is nothing, as Moscow has no district rows. Level
    // 3 under '50' with no district gives only the town whose district code is '000'. Level 4 with
    // town '000' gives Пестово. Level 6 returns no row here.
    const std::vector<Case> cases = {
        {"null, null, null, null, 1",
         {"77 000 000 000 0000 Москва г", "50 000 000 000 0000 Московская обл"}},
        {"'50', null, null, null, 2",
         {"50 001 000 000 0000 Балашихинский р-н", "50 002 000 000 0000 Волоколамский р-н"}},
        {"'77', null, null, null, 2", {}},
        // cities directly under the region, then those of a district
        {"'50', null, null, null, 3", {"50 000 001 000 0000 Балашиха г"}},
        {"'50', '001', null, null, 3", {"50 001 002 000 0000 Купавна г"}},
        {"'50', '001', '002', null, 4", {"50 001 002 001 0000 Соколово д"}},
        {"'50', '001', '000', null, 4", {"50 001 000 003 0000 Пестово д"}},
        {"'77', '000', '000', '000', 5",
         {"77 000 000 000 0002 Арбат ул", "77 000 000 000 0001 Тверская ул"}},
        // a missing code counts as the zero code
        {"'77', null, null, null, 5",
         {"77 000 000 000 0002 Арбат ул", "77 000 000 000 0001 Тверская ул"}},
        {"'50', '001', '002', '001', 5", {"50 001 002 001 0001 Лесная ул"}},
        {"'50', '001', '002', '001', 6", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(column(*tr, std::string("select OUT_KODREG || ' ' || OUT_KODRAI || ' ' ||"
                                          " OUT_KODTOW || ' ' || OUT_KODNAS || ' ' || OUT_KODULI ||"
                                          " ' ' || OUT_NAME from GET_OLDNAME(") +
                                  c.call + ") order by OUT_NAME"),
                  c.rows);
    }
    // The dialog's lists put an empty row of zero codes first.
    EXPECT_EQ(
        column(*tr,
               "select '00' out_kodreg , '000' out_kodrai , '000' out_kodtow , '000' out_kodnas ,"
               "    '0000' out_koduli , '' out_pindex, '' out_realname, '' out_name"
               " from rdb$database union all select *"
               " from GET_OLDNAME('50', null, null, null, 2)  order by 8/*OUT_NAME*/"),
        (std::vector<std::string>{"00", "50", "50"}));
    // OUT_REALNAME is the name without its type. OUT_PINDEX is the district's own postcode.
    EXPECT_EQ(
        scalar(
            *tr,
            "select OUT_REALNAME || '|' || OUT_PINDEX from GET_OLDNAME('50', null, null, null, 2)"
            " where OUT_KODRAI = '001'"),
        "Балашихинский|143900");
}

TEST_F(AddressDb, PostcodeAndTaxOfficeOfALevel)
{
    loadExtract();
    struct Case
    {
        // The five codes, the house row code (null above the house level), and the level.
        const char *codes; // KODREG ... KODULI, KODDOM, PARAM
        const char *index;
        const char *gni;
    };
    // Worked inheritance: Лесная, Соколово and Купавна have no postcode, so they take 143900 and
    // 5001 from the Балашихинский district. Арбат and Москва have no postcode, so it stays empty,
    // while the tax office 7700 comes from Москва. House row 0003 has no postcode and takes 125009
    // from Тверская but keeps its own 7710. The unknown region '99' gives empty values.
    const std::vector<Case> cases = {
        {"'77','000','000','000','0001',null,5", "125009", "7700"},
        // a street without its own postcode takes the nearest one above it
        {"'77','000','000','000','0002',null,5", "", "7700"},
        {"'50','001','002','001','0001',null,5", "143900", "5001"},
        {"'50','001','002','001','0000',null,4", "143900", "5001"},
        {"'50','001','000','003','0000',null,4", "143911", "5001"},
        {"'50','000','001','000','0000',null,3", "143900", "5001"},
        {"'50','002','000','000','0000',null,2", "", "5004"},
        {"'50','000','000','000','0000',null,1", "", ""},
        {"'77','000','000','000','0001','0003',6", "125009", "7710"},
        {"'99','000','000','000','0000',null,1", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codes);
        fb::Statement st(*tr, std::string("EXECUTE PROCEDURE GET_INDEX_CX ") + c.codes);
        st.execute();
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.text("OUT_PINDEX"), c.index);
        EXPECT_EQ(st.text("out_gni"), c.gni);
    }
}

TEST_F(AddressDb, PostcodeOfAHouse)
{
    loadExtract();
    struct Case
    {
        const char *street; // KODREG ... KODULI
        const char *house;
        const char *index;
    };
    // House 3 and "12к2стр1" are listed in the first row. The upper-case spelling matches too, and
    // "5/1" is listed in the second row. "8к1" is matched by its number 8. 60 lies in the row
    // without a postcode, and the empty house and the street without houses give −1.
    const std::vector<Case> cases = {
        {"'77','000','000','000','0001'", "3", "125009"},
        {"'77','000','000','000','0001'", "12к2стр1", "125009"},
        {"'77','000','000','000','0001'", "12К2СТР1", "125009"},
        {"'77','000','000','000','0001'", "5/1", "125010"},
        {"'77','000','000','000','0001'", "7", "125009"},   // odd range 5-25
        {"'77','000','000','000','0001'", "8", "125010"},   // even range 2-30
        {"'77','000','000','000','0001'", "8к1", "125010"}, // by its number
        {"'77','000','000','000','0001'", "45", "125010"},  // any range 40-50
        {"'77','000','000','000','0001'", "27", "-1"},      // odd, past the odd range
        {"'77','000','000','000','0001'", "60", "-1"},      // listed without a postcode
        {"'77','000','000','000','0001'", "", "-1"},
        {"'77','000','000','000','0002'", "1", "-1"}, // street without houses
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.street) + " " + c.house);
        // The house goes in as the parameter DOM, so values such as "5/1" and the empty string
        // need no quoting in the SQL text.
        fb::Statement st(*tr, std::string("EXECUTE PROCEDURE GET_PINDEX ") + c.street + ", :DOM");
        st.setText("DOM", c.house);
        st.execute();
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.text("OUT_PINDEX"), c.index);
    }
}
