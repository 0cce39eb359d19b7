// Loading register files on a fresh database: the export -> import round
// trip, replacing by number inside one savepoint per row, the OGRN refusal,
// the question for an element without a column, and files that are refused
// before anything changes.
#include "common/messages.h"
#include "exchange/register_export.h"
#include "exchange/register_import.h"
#include "exchange/register_xml.h"
#include "register_fixture.h"

#include <gtest/gtest.h>

namespace {

using lx::Col;
using lxtest::D;

class RegisterImport : public lxtest::RegisterDb
{
protected:
    lx::RegisterImportResult load(const std::filesystem::path &file)
    {
        lx::RegisterImportOptions o;
        o.lpuId = lpuId;
        o.userId = 7;
        o.userName = "Оператор";
        return lx::LoadRegisterFile(*repo, file, o, messages);
    }

    // A register file of the given row blocks under the given OGRN.
    std::filesystem::path registerFile(const std::vector<std::string> &rows,
                                       const std::string &ogrn = lxtest::kOgrn)
    {
        std::string text = lx::RegisterFileHead({"1", "", "", "", ogrn});
        for (const std::string &r : rows)
            text += r;
        text += lx::RegisterFileTail();
        const auto file = dir / ("in" + std::to_string(++m_files) + ".xml");
        lxtest::WriteFile(file, text);
        return file;
    }

    static std::string row(const std::string &fields)
    {
        return "<ROW><LpuLn>" + fields + "</LpuLn></ROW>";
    }
    static std::string numbered(const std::string &lnCode, const std::string &surname)
    {
        return row("<LN_CODE>" + lnCode + "</LN_CODE><SURNAME>" + surname + "</SURNAME>");
    }

    std::string count(const std::string &where = "1=1")
    {
        return scalar("select count(*) from BD_HL where " + where);
    }
    std::string surnames()
    {
        fb::Statement st(*tr, "select SURNAME from BD_HL order by ID");
        st.execute();
        std::string out;
        while (st.fetch())
            out += st.text(0) + ";";
        return out;
    }

    lx::RecordingMessages messages;

private:
    int m_files = 0;
};

// A closed certificate that passes the register rules with most columns filled.
lx::CertificateRecord FullCertificate()
{
    lx::CertificateRecord r = lxtest::SoundCertificate();
    r.setText(Col::EMPLOYER, "ООО \"Ромашка\" <Север> & Ко");
    r.setText(Col::LPU_NAME, "ГБУЗ «Поликлиника № 1»");
    r.setText(Col::LPU_ADDRESS, "г. Москва, ул. Ленина, 1");
    r.setText(Col::REASON3, "");
    r.setText(Col::TREAT1_DOCTOR_ROLE, "ТЕРАПЕВТ");
    r.setText(Col::TREAT1_DOCTOR, "Петров П.П.");
    r.setText(Col::TREAT1_DOC_ID, "123");
    r.setText(Col::PARENT_CODE, "");
    r.setText(Col::TREAT1_DOCTOR2_ROLE, "ЗАВЕД");
    r.setText(Col::TREAT1_CHAIRMAN_VK, "Сидоров С.С.");
    r.setText(Col::TREAT1_DOC2_ID, "456");
    r.setDate(Col::TREAT2_DT1, D(2021, 3, 11));
    r.setDate(Col::TREAT2_DT2, D(2021, 3, 14));
    r.setText(Col::TREAT2_DOCTOR_ROLE, "ТЕРАПЕВТ");
    r.setText(Col::TREAT2_DOCTOR, "Петров П.П.");
    r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 15));
    r.setDate(Col::HOSPITAL_DT1, D(2021, 3, 2));
    r.setDate(Col::HOSPITAL_DT2, D(2021, 3, 5));
    r.setInt(Col::GENDER, 1);
    r.setDate(Col::OTHER_STATE_DT, D(2021, 3, 10));
    return r;
}

TEST_P(RegisterImport, RoundTripBringsEveryExportedColumnBack)
{
    lx::CertificateRecord original = FullCertificate();
    original.setInt(Col::ID, repo->NewId());
    repo->Insert(original);
    const std::int64_t id = original.integer(Col::ID);
    lx::RecordingMessages exportMessages;
    const lx::RegisterExportResult exported =
        lx::BuildRegisterFile(*repo, {id}, exportOptions(), exportMessages);
    ASSERT_FALSE(exported.file.empty())
        << (exported.findings.empty() ? "" : exported.findings[0].text);
    const lx::CertificateRecord stored = *repo->Refresh(id);

    // Into a fresh database of the same institution.
    repo.reset();
    tr->commit();
    db.detach();
    std::filesystem::remove(dir / "BDLPU.FDB");
    SetUp();
    const lx::RegisterImportResult r = load(exported.file);
    EXPECT_EQ(r.loaded, 1u);
    EXPECT_FALSE(r.aborted);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Загрузка завершена"});
    ASSERT_EQ(count(), "1");
    const auto back = repo->Refresh(std::stoll(scalar("select ID from BD_HL")));
    ASSERT_TRUE(back);
    // What the file carries comes back equal: the same row block.
    EXPECT_EQ(lx::RegisterRowBlock(*back), lx::RegisterRowBlock(stored));
    EXPECT_EQ(back->text(Col::EMPLOYER), "ООО \"Ромашка\" <Север> & Ко");
    EXPECT_EQ(back->date(Col::OTHER_STATE_DT), D(2021, 3, 10));
    EXPECT_EQ(back->integer(Col::IS_CLOSED), 1);
    // The defaults of a new certificate where the file says nothing.
    EXPECT_EQ(back->text(Col::CREATE_USER), "Оператор");
    EXPECT_EQ(back->integer(Col::ID_EMPL), 7);
}

TEST_P(RegisterImport, LoadingTwiceLeavesEachCertificateOnce)
{
    const auto file = registerFile(
        {numbered(lxtest::LnNumber(1), "Первый"), numbered(lxtest::LnNumber(2), "Второй")});
    EXPECT_EQ(load(file).loaded, 2u);
    const lx::RegisterImportResult again = load(file);
    EXPECT_EQ(again.loaded, 2u);
    EXPECT_EQ(again.replaced, 2u);
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(surnames(), "Первый;Второй;");
}

TEST_P(RegisterImport, TwoRowsWithOneNumberLeaveTheSecond)
{
    const auto file = registerFile(
        {numbered(lxtest::LnNumber(1), "Первый"), numbered(lxtest::LnNumber(1), "Второй")});
    EXPECT_EQ(load(file).loaded, 2u);
    EXPECT_EQ(surnames(), "Второй;");
}

TEST_P(RegisterImport, UnnumberedAndEmptyNumbersReplaceNothing)
{
    lx::CertificateRecord stored = lxtest::SoundCertificate();
    stored.setText(Col::LN_CODE, "б/н");
    stored.setText(Col::SURNAME, "Хранимый");
    store(stored);
    stored.setNull(Col::LN_CODE);
    store(stored);
    const auto file =
        registerFile({numbered("б/н", "Новый"), row("<SURNAME>Безномерной</SURNAME>")});
    EXPECT_EQ(load(file).replaced, 0u);
    EXPECT_EQ(surnames(), "Хранимый;Хранимый;Новый;Безномерной;");
}

TEST_P(RegisterImport, ADifferentOgrnChangesNothingAndNamesBoth)
{
    store(lxtest::SoundCertificate());
    const auto file =
        registerFile({numbered(lxtest::LnNumber(1), "Чужой"), numbered("777412154728", "Чужой")},
                     "1037739010891");
    try {
        load(file);
        FAIL() << "loaded";
    } catch (const lx::Error &e) {
        EXPECT_STREQ(e.what(), "Не совпадают ОГРН. У Вашего ЛПУ 1027700132195 в файле "
                               "1037739010891. Операция прервана.");
    }
    EXPECT_EQ(surnames(), "Иванова;");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(RegisterImport, UnknownElementYesStopsAndKeepsTheStoredCertificate)
{
    store(lxtest::SoundCertificate()); // number 777412154728
    const auto file = registerFile(
        {numbered(lxtest::LnNumber(1), "Первый"),
         row("<LN_CODE>777412154728</LN_CODE><SURNAME>Замена</SURNAME><ODD_FIELD>1</ODD_FIELD>"),
         numbered(lxtest::LnNumber(3), "Третий")});
    messages.answers = {lx::MsgResult::Yes};
    const lx::RegisterImportResult r = load(file);
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.loaded, 1u);
    ASSERT_EQ(messages.shown.size(), 1u) << "no end message";
    EXPECT_EQ(messages.shown[0].text, "ПолеODD_FIELDв БД не найдено. Прервать загрузку?");
    EXPECT_EQ(messages.shown[0].caption, "Внимание");
    EXPECT_EQ(messages.shown[0].buttons, lx::MsgButtons::YesNo);
    EXPECT_EQ(surnames(), "Иванова;Первый;");
}

TEST_P(RegisterImport, UnknownElementNoLoadsWithoutIt)
{
    const auto file = registerFile({row("<LN_CODE>" + lxtest::LnNumber(1) +
                                        "</LN_CODE><ODD_FIELD>1</ODD_FIELD><SURNAME>Первый</"
                                        "SURNAME><LN_VERSION>1</LN_VERSION><ID>99999</ID>"
                                        "<IS_CLOSED>0</IS_CLOSED>")});
    messages.answers = {lx::MsgResult::No};
    const lx::RegisterImportResult r = load(file);
    EXPECT_FALSE(r.aborted);
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"ПолеODD_FIELDв БД не найдено. Прервать загрузку?",
                                        "Загрузка завершена"}));
    EXPECT_EQ(surnames(), "Первый;");
    EXPECT_EQ(count("ID = 99999"), "0") << "the database gives the key";
    EXPECT_EQ(count("IS_CLOSED = 1"), "1") << "every loaded certificate is closed";
}

TEST_P(RegisterImport, ARowThatIsNotSavedKeepsTheStoredCertificate)
{
    store(lxtest::SoundCertificate()); // number 777412154728
    // Too long for SURNAME: the insert fails after the delete by number.
    const std::string tooLong(80, 'X');
    const auto dbFailure =
        registerFile({numbered(lxtest::LnNumber(1), "Первый"), numbered("777412154728", tooLong)});
    EXPECT_THROW(load(dbFailure), fb::Error);
    EXPECT_EQ(surnames(), "Иванова;Первый;");

    // A value its column cannot take.
    const auto badValue =
        registerFile({row("<LN_CODE>777412154728</LN_CODE><LN_DATE>not a date</LN_DATE>")});
    EXPECT_THROW(load(badValue), lx::Error);
    EXPECT_EQ(surnames(), "Иванова;Первый;");
}

TEST_P(RegisterImport, AnEmptyRowsetLoadsNothing)
{
    EXPECT_EQ(load(registerFile({})).loaded, 0u);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Загрузка завершена"});
    EXPECT_EQ(count(), "0");
}

struct RefusedCase
{
    const char *name;
    std::string text;
    std::string message; // a part of the error's text
};

std::string wrap(const std::string &rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><LPU><ROWSET LPU_OGRN=\"1027700132195\">" +
           rows + "</ROWSET></LPU>";
}

std::vector<RefusedCase> refusedCases()
{
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "<d>";
    for (int i = 0; i < 40; ++i)
        deep += "</d>";
    return {
        {"empty", "", "Данных не найдено. Проверьте файл"},
        {"blank", " \r\n ", "Данных не найдено. Проверьте файл"},
        {"not_xml", "<LPU><ROWSET>", "Файл не является корректным XML"},
        {"no_rowset", "<?xml version=\"1.0\"?><LPU><OPERATION>SET</OPERATION></LPU>",
         "В файле нет элемента ROWSET"},
        {"row_without_fields",
         wrap("<ROW><LpuLn><LN_CODE>" + lxtest::LnNumber(1) + "</LN_CODE></LpuLn></ROW><ROW/>"),
         "строка реестра без данных ЛН"},
        {"too_deep", wrap("<ROW><LpuLn><SURNAME>a</SURNAME>" + deep + "</LpuLn></ROW>"),
         "вложены глубже"},
        {"internal_entity",
         "<?xml version=\"1.0\"?><!DOCTYPE LPU [<!ENTITY e \"Внедрённый\">]>" +
             wrap("<ROW><LpuLn><SURNAME>&e;</SURNAME></LpuLn></ROW>").substr(38),
         "объявление DTD"},
        {"external_entity",
         "<?xml version=\"1.0\"?><!DOCTYPE LPU [<!ENTITY e SYSTEM \"/etc/hostname\">]>" +
             wrap("<ROW><LpuLn><SURNAME>&e;</SURNAME></LpuLn></ROW>").substr(38),
         "объявление DTD"},
        {"external_dtd",
         "<?xml version=\"1.0\"?><!DOCTYPE LPU SYSTEM \"http://127.0.0.1:9/x.dtd\">" +
             wrap("").substr(38),
         "объявление DTD"},
    };
}

class RegisterImportRefused : public RegisterImport
{
};

TEST_P(RegisterImportRefused, FilesOfAnotherShapeChangeNothing)
{
    store(lxtest::SoundCertificate());
    for (const RefusedCase &c : refusedCases()) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".xml");
        lxtest::WriteFile(file, c.text);
        try {
            load(file);
            ADD_FAILURE() << "loaded";
        } catch (const lx::Error &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(surnames(), "Иванова;");
    }
    // Over the size limit (a sparse file: no disk is used).
    const auto big = dir / "big.xml";
    lxtest::WriteFile(big, wrap(""));
    std::filesystem::resize_file(big, lx::kRegisterFileLimit + 1);
    EXPECT_THROW(load(big), lx::Error);
    EXPECT_TRUE(messages.shown.empty());
}

LX_ON_BOTH_ENGINES(RegisterImport);
LX_ON_BOTH_ENGINES(RegisterImportRefused);

} // namespace
